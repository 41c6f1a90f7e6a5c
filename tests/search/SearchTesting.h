#pragma once
// The search index of a test handbook: synced once into a folder, and asked as the program asks.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchHit.h"

namespace search_testing {

// Brings the index in `folder` in step with the handbook file; returns the terms indexed or dropped.
std::size_t SyncOnce(const std::filesystem::path& handbookFile, const std::filesystem::path& folder);
// The hits for a UTF-8 text, with the project's transliteration table.
std::vector<search::SearchHit> Find(const std::filesystem::path& folder, std::string_view utf8, std::size_t limit = 10);
// Their headwords in UTF-8.
std::vector<std::string> Headwords(const std::vector<search::SearchHit>& hits);
// Runs one statement (UTF-8) against the handbook through an attachment of its own, and commits.
void Execute(const std::filesystem::path& handbookFile, std::string_view utf8Statement);

}  // namespace search_testing
