#pragma once
// Where a handbook's index lives: <indexes folder>/<digest of the handbook's absolute path>, one
// folder per handbook file; the program's indexes folder is platform::SearchIndexesFolder().
#include <filesystem>
#include <string>

namespace search {

std::filesystem::path IndexFolderFor(const std::filesystem::path& indexesFolder,
                                     const std::filesystem::path& handbookFile);

// Written into every index with the digest of the stored texts' dictionary (IndexFile.h); an
// index with another mark is thrown away and built anew.
inline constexpr const char* kIndexFormat = "korvand-search 6";

}  // namespace search
