#include "producer/VisibleText.h"

#include <cstdio>

namespace producer {
namespace {

void Escape(std::string& out, unsigned value) {
  char code[8];
  std::snprintf(code, sizeof code, "\\x%02X", value);
  out += code;
}

// The length of the valid UTF-8 sequence at `at` (2 to 4), or 0: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a code point past U+10FFFF.
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) Escape(out, c);
      else out += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = SequenceAt(utf8, i, code);
    if (length == 0) {
      Escape(out, c);
      ++i;
    } else if (code <= 0x9F) {
      Escape(out, code);  // a C1 control
      i += length;
    } else {
      out.append(utf8.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace producer
