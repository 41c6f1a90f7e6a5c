/*
 * Walks the HTML byte by byte, copying text and dropping each tag up to its '>'. Only the
 * references that Reference knows are decoded. An unclosed '<', an unknown reference or a bare '&'
 * is copied as it stands.
 */
#include "search/ArticleText.h"

#include <cstdlib>

#include "text/Cp1251.h"

namespace search {
namespace {

// The character a reference stands for, as Windows-1251; empty when it is not one we know.
std::string Reference(std::string_view name) {
  if (name == "nbsp") return " ";
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  if (name == "ndash") return "\x96";
  if (name == "mdash") return "\x97";
  if (name == "laquo") return "\xAB";
  if (name == "raquo") return "\xBB";
  // A numeric reference is decimal, or hexadecimal after 'x'. More than 7 digits, trailing
  // non-digits or a code of 0 or below give empty, which leaves the '&' as text.
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits(name.substr(hex ? 2 : 1));
    if (digits.empty() || digits.size() > 7) return {};
    char* end = nullptr;
    const long code = std::strtol(digits.c_str(), &end, hex ? 16 : 10);
    if (*end != '\0' || code <= 0) return {};
    return std::string(1, text::CodePointToCp1251(static_cast<char32_t>(code)));
  }
  return {};
}

}  // namespace

std::string ArticleText(std::string_view html) {
  std::string plain;
  plain.reserve(html.size());
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      const std::size_t close = html.find('>', i + 1);
      if (close == std::string_view::npos) {
        plain.append(html.substr(i));
        break;
      }
      // Words on either side of a line break or a block stay apart; inline tags join.
      const std::string_view tag = html.substr(i + 1, close - i - 1);
      // Only the name's first two bytes after an optional '/' are compared. So "div" counts as a
      // block, while "<p>" counts only when '>' follows the name at once: "<p class=x>" gives "p "
      // and joins its words.
      const std::string_view name = tag.substr(tag.starts_with('/') ? 1 : 0, 2);
      if (name == "br" || name == "BR" || name == "p" || name == "P" || name == "li" || name == "LI" ||
          name == "di" || name == "tr" || name == "td")
        plain += ' ';
      i = close + 1;
      continue;
    }
    if (c == '&') {
      const std::size_t semicolon = html.find(';', i + 1);
      // Up to eight bytes may stand between '&' and ';', enough for "#1114111" or "#x10FFFF".
      if (semicolon != std::string_view::npos && semicolon - i <= 9) {
        const std::string decoded = Reference(html.substr(i + 1, semicolon - i - 1));
        if (!decoded.empty()) {
          plain += decoded;
          i = semicolon + 1;
          continue;
        }
      }
    }
    plain += c;
    ++i;
  }
  return plain;
}

}  // namespace search
