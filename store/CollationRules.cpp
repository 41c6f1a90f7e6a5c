#include "store/CollationRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "store/HeadwordOrder.h"
#include "store/Query.h"

namespace store {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

template <typename Weights>
int CompareBy(const Weights& weights, std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = weights[static_cast<unsigned char>(a[i])];
    const auto y = weights[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int Compare(const CollationRules& rules, std::string_view a, std::string_view b) {
  a = WithoutTrailingBlanks(a);
  b = WithoutTrailingBlanks(b);
  if (const int primary = CompareBy(rules.primary, a, b); primary != 0) return primary;
  return CompareBy(rules.tertiary, a, b);
}

// The numbers 1 to 255 as rows of the column "n": a union of as many selects would pass the
// engine's limit of contexts in one statement.
constexpr const char* kBytes =
    "with recursive b(n) as (select 1 from rdb$database union all select n + 1 from b where n < 255) ";

// The text of `bytes` (ascii_char expressions of the byte numbers), of the column's collation.
std::string Text(const std::string& bytes) {
  return "cast(" + bytes + " as varchar(2) character set WIN1251) collate PXW_CYRL";
}

}  // namespace

bool CollationRules::Before(std::string_view a, std::string_view b) const { return Compare(*this, a, b) < 0; }

bool CollationRules::Same(std::string_view a, std::string_view b) const { return Compare(*this, a, b) == 0; }

CollationRules ReadCollationRules(Database& database) {
  CollationRules rules;
  Query query(database);
  query.SetSQL(std::string(kBytes) + "select n, upper(" + Text("ascii_char(n)") + ") c from b");
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    const std::string_view upper = query.FieldByName("C").AsView();
    rules.upper[static_cast<unsigned char>(query.FieldByName("N").AsInteger())] =
        upper.empty() ? ' ' : static_cast<unsigned char>(upper[0]);
  }
  query.Close();

  // The bytes of the lowest and the highest weight; each byte followed by each of them, sorted:
  // bytes of one primary weight come as a block, all of them followed by the lowest before any
  // followed by the highest, and in the block's first half they stand in their tertiary order.
  const std::array<int, 256> ranks = HeadwordByteRanks(database);
  const auto lowest = std::min_element(ranks.begin() + 1, ranks.end()) - ranks.begin();
  const auto highest = std::max_element(ranks.begin() + 1, ranks.end()) - ranks.begin();
  query.SetSQL(std::string(kBytes) + "select n, c from (select n, " +
               Text("ascii_char(n) || ascii_char(" + std::to_string(lowest) + ")") +
               " c from b union all select n + 256, " +
               Text("ascii_char(n) || ascii_char(" + std::to_string(highest) + ")") + " from b) order by c");
  query.Open();
  std::uint16_t primary = 0;
  std::uint16_t tertiary = 0;
  bool afterHighest = true;
  for (query.First(); !query.Eof(); query.Next()) {
    const int number = query.FieldByName("N").AsInteger();
    if (number >= 256) {
      afterHighest = true;
      continue;
    }
    if (afterHighest) {
      ++primary;
      tertiary = 0;
      afterHighest = false;
    }
    rules.primary[static_cast<unsigned char>(number)] = primary;
    rules.tertiary[static_cast<unsigned char>(number)] = ++tertiary;
  }
  query.Close();
  return rules;
}

}  // namespace store
