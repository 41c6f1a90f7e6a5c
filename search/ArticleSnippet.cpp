/*
 * Works on the words of at most the first 20000 bytes of an article. HasPhrase looks for the given
 * words in a row: each matches by its stem, and the last also by its typed beginning.
 * ArticleSnippet marks the first run of adjacent matching words. It cuts about 40 bytes before and
 * 70 after that run, at word boundaries, and adds Windows-1251 ellipses where text was cut.
 */
#include "search/ArticleSnippet.h"

#include <algorithm>

#include "search/SearchText.h"
#include "search/WordForms.h"

namespace search {
namespace {

constexpr std::size_t kBefore = 40;
constexpr std::size_t kAfter = 70;
constexpr std::size_t kLookedAt = 20000;
const std::string kEllipsis = "\x85";  // "…" in Windows-1251

bool Matches(const TextWord& word, const std::vector<std::string>& stems, const std::string& lastWordStart,
             const WordForms& forms) {
  if (std::find(stems.begin(), stems.end(), forms.Stem(word.text)) != stems.end()) return true;
  // An empty lastWordStart would match every word, so it counts only when set.
  return !lastWordStart.empty() && forms.Plain(word.text).starts_with(lastWordStart);
}

}  // namespace

bool HasPhrase(std::string_view articleText, const std::vector<std::string>& words, const WordForms& forms) {
  if (words.empty()) return false;
  std::vector<std::string> stems;
  for (const std::string& word : words) stems.push_back(forms.Stem(word));
  const std::string lastStart = forms.Plain(words.back());
  const std::vector<TextWord> text = SplitWords(articleText.substr(0, std::min(articleText.size(), kLookedAt)));
  for (std::size_t at = 0; at + words.size() <= text.size(); ++at) {
    std::size_t i = 0;
    for (; i < words.size(); ++i) {
      const bool last = i + 1 == words.size();
      const bool same = forms.Stem(text[at + i].text) == stems[i];
      if (!same && !(last && forms.Plain(text[at + i].text).starts_with(lastStart))) break;
    }
    if (i == words.size()) return true;
  }
  return false;
}

Snippet ArticleSnippet(std::string_view articleText, const std::vector<std::string>& stems,
                       const std::string& lastWordStart, const WordForms& forms) {
  // A match stands near the start of nearly every article; a long one is not read to its end.
  const std::vector<TextWord> words = SplitWords(articleText.substr(0, std::min(articleText.size(), kLookedAt)));
  std::size_t first = 0;
  while (first < words.size() && !Matches(words[first], stems, lastWordStart, forms)) ++first;
  if (first == words.size()) return {};
  std::size_t last = first;
  while (last + 1 < words.size() && Matches(words[last + 1], stems, lastWordStart, forms)) ++last;
  const std::size_t markStart = words[first].start;
  const std::size_t markEnd = words[last].start + words[last].length;

  std::size_t from = markStart > kBefore ? markStart - kBefore : 0;
  // Both cut points then move toward the mark, never past it, until they stand between words. For
  // example, markStart 100 gives from 60, which moves right while byte 59 is a word byte.
  std::size_t to = std::min(articleText.size(), markEnd + kAfter);
  // Whole words only.
  while (from > 0 && from < markStart && IsWordByte(static_cast<unsigned char>(articleText[from - 1]))) ++from;
  while (to < articleText.size() && to > markEnd && IsWordByte(static_cast<unsigned char>(articleText[to]))) --to;
  Snippet snippet;
  if (from > 0) snippet.text = kEllipsis;
  std::string_view piece = articleText.substr(from, to - from);
  // The mark's offset counts the leading ellipsis byte, so from 60 and markStart 100 give 41.
  snippet.markStart = snippet.text.size() + (markStart - from);
  snippet.markLength = markEnd - markStart;
  snippet.text += piece;
  if (to < articleText.size()) snippet.text += kEllipsis;
  return snippet;
}

}  // namespace search
