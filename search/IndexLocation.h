#pragma once
// Where a handbook's index lives: $XDG_CACHE_HOME/Korvand/search/<digest of the handbook's
// absolute path>/, one folder per handbook file (~/.cache when the variable is not set).
#include <filesystem>
#include <string>

namespace search {

std::filesystem::path IndexFolderFor(const std::filesystem::path& handbookFile);

// Written into every index with the digest of the stored texts' dictionary (IndexFile.h); an
// index with another mark is thrown away and built anew.
inline constexpr const char* kIndexFormat = "korvand-search 6";

}  // namespace search
