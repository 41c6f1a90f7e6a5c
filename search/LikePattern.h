#pragma once
// The comparison `like` makes without an escape character: "%" stands for any run of characters,
// "_" for any one character, every other byte for itself (trailing blanks included).
#include <string>
#include <string_view>

namespace search {

class LikePattern {
 public:
  explicit LikePattern(std::string pattern);

  bool Matches(std::string_view text) const;
  // The longest run of the pattern without a wildcard: every text it matches holds it.
  std::string_view LongestLiteral() const { return longestLiteral_; }

 private:
  std::string pattern_;
  std::string_view longestLiteral_;
};

}  // namespace search
