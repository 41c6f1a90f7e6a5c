#pragma once
// The HTML fragment that shows one article in a card (Windows-1251 in, Windows-1251 out): the
// headword in bold, the origin in orange italics between parentheses, the description two lines
// below, indented. A description "См. <headword>." becomes a link to that headword. Stored text
// is inserted as it is, markup included: nothing is escaped.
#include <string>
#include <string_view>

namespace store {
struct TermRecord;
}

namespace article {

std::string BuildArticleHtml(std::string_view headword, std::string_view origin, std::string_view description);
// On paper and in a saved page a reference cannot be followed: it stays plain text there, and the
// origin's colour is a style, as a page of today's HTML has it (the card's view reads either).
enum class ReferenceAs { Link, PlainText };
std::string BuildArticleHtml(std::string_view headword, std::string_view origin, std::string_view description,
                             ReferenceAs reference);
std::string BuildArticleHtml(const store::TermRecord& term);

}  // namespace article
