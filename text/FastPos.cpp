/*
 * Finds `sub` in `s` by one-based position, with 0 meaning not found.
 */
#include "text/FastPos.h"

namespace text {

int FastPos(std::string_view sub, std::string_view s) { return FastPosEx(sub, s, 1); }

int FastPosEx(std::string_view sub, std::string_view s, int offset) {
  if (offset < 1 || sub.empty() || s.empty()) return 0;
  // With offset 4, "c" in "abcabc" is searched from index 3 and found at 5, so the result is 6.
  const std::size_t found = s.find(sub, static_cast<std::size_t>(offset - 1));
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

}  // namespace text
