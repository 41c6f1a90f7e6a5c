/*
 * Escapes text for a page byte by byte; every other byte, including multibyte UTF-8, is copied as
 * it is.
 */
#include "article/HtmlText.h"

namespace article {

std::string EscapeHtml(std::string_view utf8) {
  std::string escaped;
  // Reserves an eighth extra for entities, so 80 bytes reserve 90; more escapes just grow the
  // string.
  escaped.reserve(utf8.size() + utf8.size() / 8);
  for (const char c : utf8) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      case '\0': escaped += "\xEF\xBF\xBD"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace article
