#include "core/InitialRows.h"

#include "search/SearchIndex.h"
#include "store/DatabaseError.h"
#include "store/HeadwordOrder.h"

namespace core {

std::optional<int> InitialRows::RowsBefore(std::int32_t section, char smallLetter) {
  const std::optional<search::HeadwordInitials> initials = index_.Initials(section);
  if (!initials) return std::nullopt;
  if (!ranks_) {
    try {
      ranks_ = store::HeadwordByteRanks(database_);
    } catch (const store::DatabaseError&) {
      return std::nullopt;
    }
  }
  const int letter = (*ranks_)[static_cast<unsigned char>(smallLetter)];
  int rows = initials->empty;
  for (int byte = 0; byte < 256; ++byte) {
    if ((*ranks_)[byte] < letter) rows += initials->byFirstByte[byte];
  }
  return rows;
}

}  // namespace core
