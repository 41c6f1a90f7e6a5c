/*
 * Maps bytes by position between two parallel key strings: the Latin keys and the Russian letters
 * on them, converted to Windows-1251 once. Each lookup is done in lower case, and the case is
 * restored afterwards.
 */
#include "search/KeyboardLayout.h"

#include <array>

#include "text/AnsiCase.h"
#include "text/Cp1251.h"

namespace search {
namespace {

// The US keys and, on the same keys, the Russian letters (UTF-8, converted once).
constexpr std::string_view kLatinKeys = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
constexpr std::string_view kRussianKeys = "йцукенгшщзхъфывапролджэячсмитьбюё";

const std::string& RussianKeys() {
  static const std::string keys = text::Utf8ToCp1251(kRussianKeys);
  return keys;
}

// Works byte by byte and needs `from` and `to` to be equally long. For example, 'Q' lowers to 'q',
// is found at position 0, and becomes the upper case of the first Russian key.
std::string Convert(std::string_view text, std::string_view from, std::string_view to) {
  std::string result(text);
  for (char& c : result) {
    const char lower = text::AnsiLowerChar(c);
    const std::size_t at = from.find(lower);
    if (at == std::string_view::npos) continue;
    // A byte that lowering changed was upper case.
    const bool upper = lower != c;
    c = upper ? text::AnsiUpperChar(to[at]) : to[at];
  }
  return result;
}

}  // namespace

std::string LatinKeysToCyrillic(std::string_view cp1251) { return Convert(cp1251, kLatinKeys, RussianKeys()); }

std::string CyrillicToLatinKeys(std::string_view cp1251) { return Convert(cp1251, RussianKeys(), kLatinKeys); }

}  // namespace search
