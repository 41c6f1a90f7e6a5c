#pragma once
// Importing a favourites file: every headword that names exactly one article becomes a favourite,
// all in one write, and the reader learns what came of each line.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace store {
class Database;
}

namespace desk {

class ReaderData;

struct ImportOutcome {
  // Headwords, Windows-1251: as the handbook spells them for the first two, as read for the rest.
  std::vector<std::string> added;
  std::vector<std::string> alreadyPresent;
  std::vector<std::string> notFound;
  std::vector<std::string> ambiguous;  // named several articles
};

// Reads the file (ReadFavouritesFile) and adds its favourites in one write. Throws
// FavouritesError, in Russian, when the file is refused, the handbook cannot be read or the write
// fails; nothing is added then.
ImportOutcome ImportFavourites(const std::filesystem::path& file, store::Database& database, ReaderData& reader);

// What an import did, for the reader (Windows-1251): each non-empty group with at most
// kImportNamesShown names, then "…".
inline constexpr std::size_t kImportNamesShown = 30;
std::string ImportReport(const ImportOutcome& outcome);

}  // namespace desk
