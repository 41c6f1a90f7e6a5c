#pragma once
// A word as the index keeps it: UTF-8, and for a Russian word its stem (Snowball's Russian
// stemmer), so that "гастрита" and "гастрит" meet. Latin words stay as they are.
#include <string>
#include <string_view>

#include <xapian.h>

namespace search {

class WordForms {
 public:
  WordForms();
  // `word` is one normalised Windows-1251 word (SplitWords).
  std::string Plain(std::string_view word) const;
  std::string Stem(std::string_view word) const;

 private:
  mutable Xapian::Stem russian_;
};

}  // namespace search
