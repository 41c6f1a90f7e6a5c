#pragma once
// Where a letter's terms begin in a category's list before its rows have arrived: the search
// index counts the category's headwords by first byte, the server tells the order of the bytes.
#include <array>
#include <cstdint>
#include <optional>

namespace search {
class SearchIndex;
}
namespace store {
class Database;
}

namespace core {

class InitialRows {
 public:
  InitialRows(store::Database& database, search::SearchIndex& index) : database_(database), index_(index) {}

  // The number of the category's headwords that the list puts before every text beginning with
  // `smallLetter` (or with its capital); none while the index is not ready. An estimate as good
  // as the index is in step with the list.
  std::optional<int> RowsBefore(std::int32_t section, char smallLetter);

 private:
  store::Database& database_;
  search::SearchIndex& index_;
  std::optional<std::array<int, 256>> ranks_;  // asked once a run: a collation does not change
};

}  // namespace core
