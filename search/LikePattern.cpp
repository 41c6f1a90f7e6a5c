/*
 * Matches the pattern by a two-index walk that falls back to the last '%'. The longest run without
 * a wildcard is found once, at construction.
 */
#include "search/LikePattern.h"

namespace search {
namespace {

bool Wildcard(char c) { return c == '%' || c == '_'; }

}  // namespace

LikePattern::LikePattern(std::string pattern) : pattern_(std::move(pattern)) {
  const std::string_view all(pattern_);
  std::size_t at = 0;
  while (at < all.size()) {
    if (Wildcard(all[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < all.size() && !Wildcard(all[at])) ++at;
    // Only a strictly longer run replaces the one found, so on a tie the first is kept: "%ab_cd%"
    // keeps "ab".
    if (at - start > longestLiteral_.size()) longestLiteral_ = all.substr(start, at - start);
  }
}

// The usual walk: on a mismatch after a "%", that "%" takes one character more.
bool LikePattern::Matches(std::string_view text) const {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t starAt = std::string::npos;
  std::size_t starText = 0;
  // Example: "a%c" on "abbc". After 'a', the '%' marks text position 1. 'c' fails on 'b' twice,
  // and each time the '%' takes one byte more, until 'c' meets 'c'.
  while (t < text.size()) {
    if (p < pattern_.size() && pattern_[p] == '%') {
      starAt = p++;
      starText = t;
    } else if (p < pattern_.size() && (pattern_[p] == '_' || pattern_[p] == text[t])) {
      ++p;
      ++t;
    } else if (starAt != std::string::npos) {
      p = starAt + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < pattern_.size() && pattern_[p] == '%') ++p;
  return p == pattern_.size();
}

}  // namespace search
