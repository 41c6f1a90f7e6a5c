#include "store/OpenHandbookDatabase.h"

#include <ibase.h>

#include <cerrno>

#include "store/DatabaseError.h"
#include "text/Cp1251.h"

namespace store {

bool HeldByAnotherProcess(const DatabaseError& error) { return error.HasCode(isc_already_opened); }
namespace {

// Why the embedded engine could not open the file (Windows-1251), in plain words where the codes
// tell the cause; empty when only the engine's own text does.
std::string Reason(const DatabaseError& error) {
  // Another process holds the file: the engine locks it for its own process only.
  if (HeldByAnotherProcess(error)) return text::Utf8ToCp1251("справочник уже открыт в другом окне программы");
  if (error.HasCode(isc_io_open_err) && error.HasSystemCode(ENOENT)) return text::Utf8ToCp1251("файл не найден");
  // The engine opens a file it may only read, then refuses to work on it.
  if (error.HasCode(isc_no_priv)) return text::Utf8ToCp1251("нет права на запись в файл");
  // A file shorter than a database header fails while reading, with no system error.
  const bool shortFile = error.HasCode(isc_io_error) && !error.HasCode(isc_io_open_err) &&
                         !error.HasCode(isc_io_read_err) && error.SystemCodes().empty();
  if (error.HasCode(isc_bad_db_format) || shortFile) return text::Utf8ToCp1251("файл не является базой данных");
  return {};
}

}  // namespace

std::string OpenFailureText(const std::string& path, const DatabaseError& error) {
  const std::string file = text::Utf8ToCp1251(path);
  if (const std::string reason = Reason(error); !reason.empty())
    return text::Utf8ToCp1251("Не удалось открыть справочник: ") + reason + ".\n" + file;
  return text::Utf8ToCp1251("Не удалось открыть справочник.\n") + file + "\n" +
         text::Utf8ToCp1251("Сообщение базы данных:\n") + error.what();
}

std::string SecondAttemptText(const DatabaseError& error) {
  return text::Utf8ToCp1251("Через локальный сервер базы данных тоже не удалось:\n") + error.what();
}

void OpenHandbookDatabase(Database& database, const std::string& folder) {
  if (database.IsOpen()) database.Close();
  const std::string path = folder + kHandbookFileName;
  database.SetDatabaseName(path);
  database.SetPageCache(kHandbookPageCache);
  try {
    database.Open();
  } catch (const DatabaseError& first) {
    // The file may be held by a database server on this machine.
    database.SetDatabaseName("localhost:" + path);
    try {
      database.Open();
    } catch (const DatabaseError& second) {
      throw DatabaseError(OpenFailureText(path, first) + "\n" + SecondAttemptText(second), second.Codes(),
                          second.SystemCodes());
    }
  }
}

}  // namespace store
