#pragma once
// Opens DB/HANDBOOK.GDB in the handbook's folder (the program's, or the user's data folder for
// an installed program); when that fails for any reason, once more through
// the local server as "localhost:" + the same path. A failure of the second attempt propagates
// with the second attempt's codes; its message first names the file and why the first attempt
// failed (OpenFailureText), then the second attempt's failure (SecondAttemptText).
#include <string>

#include "store/Database.h"
#include "store/DatabaseError.h"

namespace store {

// folder ends with a path separator.
void OpenHandbookDatabase(Database& database, const std::string& folder);

// In Windows-1251, `path` UTF-8: "Не удалось открыть справочник: <reason>." and the path on a line
// of its own, the reason in plain words for a missing file, a file that may not be written, a
// file that is not a database and one that another copy of the program holds. Any other cause:
// "Не удалось открыть справочник.", the path, then the engine's text after a line that says so.
std::string OpenFailureText(const std::string& path, const DatabaseError& error);
// "Через локальный сервер базы данных тоже не удалось:" and, on the next line, the engine's text.
std::string SecondAttemptText(const DatabaseError& error);

// Whether the attach failed because another process (a running copy of the program) holds the
// file: the embedded engine locks it for one process.
bool HeldByAnotherProcess(const DatabaseError& error);

// The program's page cache, in pages of 8 KB: a quarter of the engine's default of 2,048. The
// cache paid off only while a listing had to fetch every row before the grid showed any: a
// category's rows lie scattered over all of the table's row pages, and 20,480 pages (the row and
// index pages of a million terms) took the biggest category of a million terms from 1.2 to 0.7 s.
// Now the grid shows the first rows at once and the rest arrive while the person reads, so the
// cache buys only how soon the last rows of a long category arrive, and cost 140 MiB at a
// million terms (the pages are the process's memory). Pages it does not hold are read again
// through the system's file cache. 512 pages keep the peak of a million-term handbook below
// 150 MiB with the biggest category and a search of 30,000 hits (about 4 MiB of it the cache).
inline constexpr int kHandbookPageCache = 512;

// The database file name inside the handbook's folder.
inline constexpr const char* kHandbookFileName = "DB/HANDBOOK.GDB";

}  // namespace store
