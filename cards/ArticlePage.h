#pragma once
// An article as a page of its own, for printing and saving: a complete HTML document in UTF-8
// that declares its character set, with the headword, the origin, the article, its category and
// the handbook's name; a cross-reference is plain text there.
#include <string>
#include <string_view>

namespace store {
struct TermRecord;
}

namespace cards {

// The main window's caption, which names the handbook on every page.
inline constexpr std::string_view kHandbookNameUtf8 = "Корванд - медицинский справочник";

// `category` is Windows-1251, as the handbook keeps it; the result is UTF-8.
std::string BuildArticlePage(const store::TermRecord& term, std::string_view category);

}  // namespace cards
