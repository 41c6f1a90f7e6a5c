#pragma once
// Favourites exchanged as a plain text file: one headword a line, written as UTF-8, read as UTF-8
// or Windows-1251 line by line (a list put together from several sources mixes them).
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "desk/ReaderData.h"

namespace desk {

// A file larger than this is no list of favourites, and reading it would only hold the window.
inline constexpr std::uintmax_t kMostFavouritesFileBytes = 1 << 20;

// What went wrong with a favourites file, in Russian (Windows-1251), ready to be shown.
class FavouritesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the headwords in the order given. Throws std::runtime_error holding the file's path
// when it cannot be written.
void ExportFavourites(const std::filesystem::path& file, const std::vector<Favourite>& favourites);

// The headwords of the file (Windows-1251) in order, each once (letter case aside), blanks at
// either end removed; a byte-order mark, CR LF and blank lines are fine. Throws FavouritesError,
// naming the file and the line, when the file cannot be read, is larger than
// kMostFavouritesFileBytes, or a line is longer than a headword or holds control characters (a
// binary file).
std::vector<std::string> ReadFavouritesFile(const std::filesystem::path& file);

}  // namespace desk
