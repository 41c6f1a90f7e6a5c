#pragma once
// Favourites exchanged as a plain text file: one headword a line, UTF-8.
#include <filesystem>
#include <string>
#include <vector>

#include "desk/ReaderData.h"

namespace store {
class Database;
}

namespace desk {

// Writes the headwords in the order given. Throws std::runtime_error holding the file's path
// when it cannot be written.
void ExportFavourites(const std::filesystem::path& file, const std::vector<Favourite>& favourites);

struct ImportOutcome {
  int added = 0;                      // headwords that named exactly one article
  std::vector<std::string> notFound;  // Windows-1251, as read (blanks at either end removed)
  std::vector<std::string> ambiguous; // headwords that named several articles
};

// Reads the headwords (a byte-order mark, CR LF and blank lines are fine) and marks each one
// that names exactly one article. Throws std::runtime_error holding the
// file's path when it cannot be read.
ImportOutcome ImportFavourites(const std::filesystem::path& file, store::Database& database, ReaderData& reader);

}  // namespace desk
