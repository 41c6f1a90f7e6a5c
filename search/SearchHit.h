#pragma once
// One suggestion: the term, its category, where the text was found and, for a find in the
// article, a piece of the article around it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace search {

// Best first: the order in which the reader wants to see hits.
enum class HitPlace { Headword, HeadwordForm, Abbreviation, HeadwordStart, HeadwordWords, Origin, ArticlePhrase, ArticleWords };

struct Snippet {
  std::string text;  // Windows-1251, "…" where it was cut
  std::size_t markStart = 0;  // the match within `text`
  std::size_t markLength = 0;
};

struct SearchHit {
  std::int32_t key = 0;  // EUPH_UID
  std::int32_t section = 0;
  std::string headword;  // Windows-1251, without trailing blanks
  std::string category;  // the section's name
  HitPlace place = HitPlace::Headword;
  Snippet snippet;  // for a find in the article; empty otherwise
};

}  // namespace search
