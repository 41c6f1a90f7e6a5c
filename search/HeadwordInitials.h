#pragma once
// How many headwords of a category begin with each byte (Windows-1251): with the order of those
// bytes in the list, the row at which a letter's terms begin, before the rows are fetched.
#include <array>

namespace search {

struct HeadwordInitials {
  std::array<int, 256> byFirstByte{};
  int empty = 0;  // empty headwords, which come first
};

}  // namespace search
