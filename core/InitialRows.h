#pragma once
// Where a letter's terms begin in a category's list before its rows have arrived: the search
// index counts the category's headwords by first byte, the server tells the order of the bytes.
#include <array>
#include <cstdint>
#include <optional>

#include "search/HeadwordInitials.h"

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

  struct Place {
    int rowsBefore = 0;  // the category's headwords the list puts before the letter's
    int rowsOfLetter = 0;  // those that begin with it, in either case
  };
  // Where the terms beginning with `smallLetter` (or with its capital) stand in the category's
  // list; none while the index is not ready or not in step with the last commit.
  std::optional<Place> PlaceOf(std::int32_t section, char smallLetter, char capital);
  // The first byte of the headwords the category's list ends with; none as for PlaceOf, or when
  // every headword is empty.
  std::optional<char> LastInitial(std::int32_t section);

 private:
  // The category's counts, once the byte order is known; none as for PlaceOf.
  std::optional<search::HeadwordInitials> Counts(std::int32_t section);

  store::Database& database_;
  search::SearchIndex& index_;
  std::optional<std::array<int, 256>> ranks_;  // asked once a run: a collation does not change
};

}  // namespace core
