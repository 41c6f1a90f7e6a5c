#pragma once
// What the engine does with a headword or origin under the collation of those columns: upper()
// byte by byte, and the order of `order by`, learnt from the engine itself, so that a copy of the
// texts kept elsewhere can be searched and sorted as a statement would search and sort them.
#include <array>
#include <cstdint>
#include <string_view>

namespace store {

class Database;

struct CollationRules {
  // upper() of each byte.
  std::array<unsigned char, 256> upper{};
  // Bytes the order does not tell apart but by their case share a primary weight; within it the
  // tertiary one orders them (small before capital). The whole text is compared by its primary
  // weights first, left to right (a text that begins another comes first), then by the tertiary.
  std::array<std::uint16_t, 256> primary{};
  std::array<std::uint16_t, 256> tertiary{};

  // `order by` of the column: trailing blanks do not count; texts equal here come in no fixed order.
  bool Before(std::string_view a, std::string_view b) const;
  bool Same(std::string_view a, std::string_view b) const;
};

// Asks the engine (two statements); throws DatabaseError.
CollationRules ReadCollationRules(Database& database);

}  // namespace store
