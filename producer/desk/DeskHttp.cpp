/*
 * Decodes the two text formats that come in from outside: urlencoded bodies and queries become a
 * name-to-value map, and a single cookie is read out of a Cookie header. DecodeForm splits on '&',
 * then on the first '=', and passes both halves through Unescape. CookieValue splits on ';' and
 * returns the first exact name match.
 */
#include "producer/desk/DeskHttp.h"

namespace producer::desk {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  // Worked example: "a%3Db+c" becomes "a=b c". "%4" and "%zz" lack two hex digits after the '%',
  // so the '%' is copied as it stands and the characters after it are read again as ordinary ones.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      plain += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      plain += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

}  // namespace

std::map<std::string, std::string> DecodeForm(std::string_view encoded) {
  std::map<std::string, std::string> fields;
  while (!encoded.empty()) {
    const std::size_t end = encoded.find('&');
    const std::string_view pair = encoded.substr(0, end);
    encoded = end == std::string_view::npos ? std::string_view() : encoded.substr(end + 1);
    // Empty pieces, as in "&&" or after a trailing '&', add no field. A piece without '=' gives
    // its name an empty value.
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    const std::string name = Unescape(pair.substr(0, equals));
    fields[name] = equals == std::string_view::npos ? std::string() : Unescape(pair.substr(equals + 1));
  }
  return fields;
}

std::string CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const std::size_t end = header.find(';');
    std::string_view pair = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) return std::string(pair.substr(equals + 1));
  }
  return {};
}

}  // namespace producer::desk
