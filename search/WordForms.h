#pragma once
// A word as the index keeps it: normalised Windows-1251 (one byte a letter: half the room UTF-8
// takes in the index's term tables), and for a Russian word its stem (Snowball's Russian
// stemmer), so that "гастрита" and "гастрит" meet. Latin words stay as they are. The spelling
// data holds words in UTF-8, which its count of typing mistakes reads letter by letter.
#include <string>
#include <string_view>
#include <unordered_map>

#include <xapian.h>

namespace search {

// One thread's: Stem keeps what it found.
class WordForms {
 public:
  WordForms();
  // `word` is one normalised Windows-1251 word (SplitWords); so are the results of Plain and Stem.
  std::string Plain(std::string_view word) const;
  std::string Stem(std::string_view word) const;
  // The word as the spelling data holds it.
  std::string Spelling(std::string_view word) const;

 private:
  mutable Xapian::Stem russian_;
  // Stems found so far: an article's words repeat the handbook's, and the stemmer, run twice a
  // word, was a tenth of a build. Emptied when full, so that it stays small.
  mutable std::unordered_map<std::string, std::string> stems_;
};

}  // namespace search
