#pragma once
// How the index sees text: letter case folded, ё as е, every dash a hyphen, words made of letters
// and digits. Works on Windows-1251 bytes, so a word's place in the normalised text is its place in
// the original one.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// Lower case, ё as е, en and em dash and the soft hyphen as "-"; one byte for one byte.
std::string NormalizeText(std::string_view cp1251);
// The normalised text with runs of blanks made one blank and blanks at either end dropped: how a
// headword is compared as a whole.
std::string NormalizeHeadword(std::string_view cp1251);

struct TextWord {
  std::size_t start = 0;  // byte offset in the text
  std::size_t length = 0;
  std::string text;  // normalised, Windows-1251
};

bool IsWordByte(unsigned char byte);
bool IsCyrillicByte(unsigned char byte);
bool HasCyrillic(std::string_view cp1251);
bool HasLatin(std::string_view cp1251);
// The words of a text, normalised, in order.
std::vector<TextWord> SplitWords(std::string_view cp1251);

}  // namespace search
