/*
 * Finds abbreviation candidates in Windows-1251 text. IsWordByte decides what counts as a letter,
 * and AnsiLowerChar decides what counts as a capital. Headword initials are the first bytes of the
 * words. Parenthesised runs are checked in the raw article text and normalised only once accepted.
 */
#include "search/Abbreviations.h"

#include <algorithm>

#include "search/SearchText.h"
#include "text/AnsiCase.h"

namespace search {
namespace {

bool IsLetter(unsigned char byte) { return IsWordByte(byte) && !(byte >= '0' && byte <= '9'); }

bool IsCapital(char c) { return IsLetter(static_cast<unsigned char>(c)) && text::AnsiLowerChar(c) != c; }

}  // namespace

std::string HeadwordInitials(std::string_view headword) {
  const std::vector<TextWord> words = SplitWords(headword);
  // Nine or more words would give initials longer than any abbreviation, so such a headword gets
  // none.
  if (words.size() < 2 || words.size() > kLongestAbbreviation) return {};
  std::string initials;
  for (const TextWord& word : words) {
    if (!IsLetter(static_cast<unsigned char>(word.text[0]))) return {};
    initials += word.text[0];
  }
  return initials;
}

std::vector<std::string> ParenthesisedAbbreviations(std::string_view articleText) {
  std::vector<std::string> found;
  for (std::size_t open = articleText.find('('); open != std::string_view::npos;
       open = articleText.find('(', open + 1)) {
    const std::size_t close = articleText.find(')', open + 1);
    // When no ')' follows this '(', none follows any later '(' either, so the search ends.
    if (close == std::string_view::npos) break;
    const std::string_view inside = articleText.substr(open + 1, close - open - 1);
    if (inside.size() < kShortestAbbreviation || inside.size() > kLongestAbbreviation ||
        !std::all_of(inside.begin(), inside.end(), IsCapital))
      continue;
    const std::string normal = NormalizeText(inside);
    if (std::find(found.begin(), found.end(), normal) == found.end()) found.push_back(normal);
  }
  return found;
}

bool MayBeAbbreviation(std::string_view normalisedWord) {
  return normalisedWord.size() >= kShortestAbbreviation && normalisedWord.size() <= kLongestAbbreviation &&
         std::all_of(normalisedWord.begin(), normalisedWord.end(),
                     [](char c) { return IsLetter(static_cast<unsigned char>(c)); });
}

}  // namespace search
