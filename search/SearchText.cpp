/*
 * Normalises Windows-1251 text one byte for one byte and splits it into words made of digits,
 * Latin letters and Cyrillic bytes. NormalizeHeadword and SplitWords both build on NormalizeText,
 * so a place found in the normalised text is the same place in the original.
 */
#include "search/SearchText.h"

#include "text/AnsiCase.h"

namespace search {
namespace {

constexpr unsigned char kSmallYo = 0xB8;
constexpr unsigned char kCapitalYo = 0xA8;
constexpr unsigned char kSmallIe = 0xE5;

char NormalizeByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Both cases of ё become small е here, before lowering, so they fold to the same byte as е.
  if (byte == kSmallYo || byte == kCapitalYo) return static_cast<char>(kSmallIe);
  // en dash, em dash, soft hyphen
  if (byte == 0x96 || byte == 0x97 || byte == 0xAD) return '-';
  // no-break space
  if (byte == 0xA0) return ' ';
  return text::AnsiLowerChar(c);
}

}  // namespace

std::string NormalizeText(std::string_view cp1251) {
  std::string normal(cp1251);
  for (char& c : normal) c = NormalizeByte(c);
  return normal;
}

std::string NormalizeHeadword(std::string_view cp1251) {
  std::string result;
  for (const char c : NormalizeText(cp1251)) {
    // Every byte up to the space counts as blank, tabs and line breaks among them, and a no-break
    // space is one already after NormalizeText. Example: " a\t\tb " gives "a b".
    const bool blank = static_cast<unsigned char>(c) <= ' ';
    if (blank) {
      if (!result.empty() && result.back() != ' ') result += ' ';
    } else {
      result += c;
    }
  }
  if (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

// Bytes 0xC0 to 0xFF, plus ё in both cases.
bool IsCyrillicByte(unsigned char byte) { return byte >= 0xC0 || byte == kSmallYo || byte == kCapitalYo; }

bool IsWordByte(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         IsCyrillicByte(byte);
}

bool HasCyrillic(std::string_view cp1251) {
  for (const char c : cp1251)
    if (IsCyrillicByte(static_cast<unsigned char>(c))) return true;
  return false;
}

bool HasLatin(std::string_view cp1251) {
  for (const char c : cp1251) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return true;
  }
  return false;
}

// A hyphen is not a word byte, so "a-b" gives two words, "a" and "b".
std::vector<TextWord> SplitWords(std::string_view cp1251) {
  std::vector<TextWord> words;
  std::size_t i = 0;
  while (i < cp1251.size()) {
    if (!IsWordByte(static_cast<unsigned char>(cp1251[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < cp1251.size() && IsWordByte(static_cast<unsigned char>(cp1251[i]))) ++i;
    // start and length count bytes in the original text. The normalised word has the same length,
    // because normalising keeps one byte for one byte.
    words.push_back({start, i - start, NormalizeText(cp1251.substr(start, i - start))});
  }
  return words;
}

}  // namespace search
