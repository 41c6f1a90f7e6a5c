#include "store/LocateRow.h"

#include <string>

#include "store/TextCompare.h"
#include "store/Query.h"
#include "text/AnsiCase.h"

namespace store {
namespace {

constexpr int kLocateSlice = 4096;

// The rows fetched, after fetching a slice more when `row` is past them and some are left: the
// search fetches only as far as it goes.
int RowsUpTo(Query& query, int row) {
  if (row >= query.RecordCount() && query.Fetching()) query.FetchMore(kLocateSlice);
  return query.RecordCount();
}

}  // namespace

bool LocateRow(Query& query, std::string_view column, std::string_view value, unsigned options) {
  const bool ignoreCase = options & LocateCaseInsensitive;
  const bool prefix = options & LocatePrefix;
  if (!query.IsOpen() || (prefix && value.empty())) return false;
  const int columnIndex = query.FieldByName(column).Index();
  const std::string wanted = ignoreCase ? text::AnsiUpperCase(value) : std::string(value);
  for (int row = 0, rows = RowsUpTo(query, 0); row < rows; ++row) {
    if (row + 1 == rows) rows = RowsUpTo(query, rows);
    std::string_view text = query.Text(row, columnIndex);
    if (prefix) {
      if (text.size() < wanted.size()) continue;
      text = text.substr(0, wanted.size());
    }
    if (text.size() != wanted.size()) continue;
    if (ignoreCase ? SameTextIgnoringCase(text, wanted) : text == wanted) {
      query.MoveTo(row);
      return true;
    }
  }
  return false;
}

}  // namespace store
