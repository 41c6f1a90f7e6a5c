/*
 * Places a letter's headwords in a category's list without fetching rows: the search index's
 * per-first-byte counts, summed over the bytes the server's collation ranks lower. PlaceOf and
 * LastInitial both pass through Counts, which also loads the byte ranks once.
 */
#include "core/InitialRows.h"

#include "search/SearchIndex.h"
#include "store/DatabaseError.h"
#include "store/HeadwordOrder.h"

namespace core {

std::optional<search::HeadwordInitials> InitialRows::Counts(std::int32_t section) {
  // Counts of an index with a pass still to come may miss the latest commit.
  if (!index_.WaitInStep(0)) return std::nullopt;
  std::optional<search::HeadwordInitials> initials = index_.Initials(section);
  if (!initials) return std::nullopt;
  // A failed rank query leaves ranks_ empty, so the next call asks again.
  if (!ranks_) {
    try {
      ranks_ = store::HeadwordByteRanks(database_);
    } catch (const store::DatabaseError&) {
      return std::nullopt;
    }
  }
  return initials;
}

std::optional<InitialRows::Place> InitialRows::PlaceOf(std::int32_t section, char smallLetter, char capital) {
  const std::optional<search::HeadwordInitials> initials = Counts(section);
  if (!initials) return std::nullopt;
  const auto small = static_cast<unsigned char>(smallLetter);
  const auto large = static_cast<unsigned char>(capital);
  // Empty headwords start rowsBefore; the capital's count is added only when it is a different
  // byte. Example: 2 empty, 5 ranked below, gives rowsBefore 7.
  Place place{initials->empty, initials->byFirstByte[small] + (large != small ? initials->byFirstByte[large] : 0)};
  for (int byte = 0; byte < 256; ++byte) {
    if ((*ranks_)[byte] < (*ranks_)[small]) place.rowsBefore += initials->byFirstByte[byte];
  }
  return place;
}

std::optional<char> InitialRows::LastInitial(std::int32_t section) {
  const std::optional<search::HeadwordInitials> initials = Counts(section);
  if (!initials) return std::nullopt;
  std::optional<int> last;
  // Byte 0 is skipped; on equal ranks the lower byte stays.
  for (int byte = 1; byte < 256; ++byte) {
    if (initials->byFirstByte[byte] > 0 && (!last || (*ranks_)[byte] > (*ranks_)[*last])) last = byte;
  }
  if (!last) return std::nullopt;
  return static_cast<char>(*last);
}

}  // namespace core
