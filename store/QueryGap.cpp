#include "store/QueryImpl.h"

#include <algorithm>

#include "store/DatabaseError.h"

namespace store {
namespace {

// The first cursor fills a gap in pieces this long, looking for the second cursor's first row in each.
constexpr int kGapPiece = 256;
// While a gap is open, the rows after it are kept this far ahead, so the view can scroll on.
constexpr int kTailLead = 1024;

}  // namespace

int Query::Impl::FetchMore(int count) {
  if (!HasGap()) return FetchEnd(*fetcher, rows, count);
  if (tailFetcher->IsOpen() && tail.RowCount() < kTailLead) {
    const int lead = kTailLead - tail.RowCount();
    return FetchEnd(*tailFetcher, tail, count < 0 ? lead : std::min(count, lead));
  }
  return FillGap(count);
}

// Rows at the list's end up to `row`, as far as there are any.
void Query::Impl::FetchThrough(int row) {
  while (row >= Count()) {
    RowFetcher& end = HasGap() ? *tailFetcher : *fetcher;
    if (!FetchEnd(end, HasGap() ? tail : rows, row + 1 - Count())) return;
  }
}

// Rows at the list's end, from the cursor that gives them.
int Query::Impl::FetchEnd(RowFetcher& from, RowSet& into, int count) {
  if (!from.IsOpen()) return 0;
  const int first = Count();
  const int fetched = Fetch([&] { return from.Fetch(into, count); });
  if (fetched > 0) Tell([first, last = first + fetched - 1](DataSource& s) { s.AnnounceRowsAppended(first, last); });
  return fetched;
}

// Up to `count` rows of the gap (every one when negative) from the first cursor, in pieces;
// where it gives the second cursor's first row the gap closes.
int Query::Impl::FillGap(int count) {
  int fetched = 0;
  while (HasGap() && (count < 0 || fetched < count)) {
    if (tail.RowCount() == 0 && !FetchEnd(*tailFetcher, tail, 1)) return fetched + DropSkippedRows();
    const int piece = count < 0 ? kGapPiece : std::min(kGapPiece, count - fetched);
    const int first = rows.RowCount();
    const int got = Fetch([&] { return fetcher->Fetch(rows, piece); });
    fetched += got;
    for (int row = first; row < rows.RowCount(); ++row) {
      if (!rows.SameRow(row, tail, 0)) continue;
      rows.Truncate(row);
      Join(row);
      return fetched;
    }
    // Rows the skip's estimate left out: they come in before the second cursor's rows.
    if (rows.RowCount() > tailStart) MoveTail(rows.RowCount());
    if (!fetcher->IsOpen()) return fetched + DropSkippedRows();
  }
  return fetched;
}

// The second cursor's rows start at `start` now; views hear the rows between come or leave.
void Query::Impl::MoveTail(int start) {
  const int was = tailStart;
  if (start == was) return;
  tailStart = start;
  const int row = current;
  if (current >= std::min(start, was)) current = std::max(start, current + start - was);
  if (start > was) {
    Tell([was, start](DataSource& s) { s.AnnounceRowsInserted(was, start - 1); });
  } else {
    Tell([was, start](DataSource& s) { s.AnnounceRowsRemoved(start, was - 1); });
  }
  if (current != row) Tell([now = current](DataSource& s) { s.AnnounceRowMoved(now); });
}

// The first cursor stands at the second's first row: one list again, read by the second cursor.
void Query::Impl::Join(int at) {
  MoveTail(at);
  const RowSet::Moved moved = rows.AppendRows(tail);
  if (state != EditState::Browse && current >= tailStart) {
    for (RowSet::Cell& cell : original) cell = RowSet::MovedCell(cell, moved);
  }
  fetcher->Close();
  std::swap(fetcher, tailFetcher);
  tailStart = -1;
}

// The first cursor ended without giving the second's first row (a row changed in between): its
// rows are the list.
int Query::Impl::DropSkippedRows() {
  CloseGap();
  current = std::min(current, rows.RowCount() - 1);
  eof = current < 0;
  Tell([](DataSource& s) { s.AnnounceListReset(); });
  return 0;
}

void Query::Impl::CloseGap() {
  tailFetcher->Close();
  tail.Reset(0);
  tailStart = -1;
}

// The set that holds `row` and its place there; a row of the gap is fetched first. Null for a
// row the list does not have (any more).
std::pair<RowSet*, int> Query::Impl::Place(int row) {
  while (HasGap() && row >= rows.RowCount() && row < tailStart) FillGap(kGapPiece);
  if (row < 0 || row >= Count()) return {nullptr, -1};
  if (HasGap() && row >= tailStart) return {&tail, row - tailStart};
  return {&rows, row};
}

bool Query::Impl::SkipTo(int row, const std::string& sql, int count) {
  if (!open || row <= rows.RowCount() || !fetcher->IsOpen()) return false;
  if (HasGap()) {
    // The earlier gap and the rows after it leave; the caller puts the current row anew.
    const int from = rows.RowCount();
    const int to = Count() - 1;
    const int was = current;
    CloseGap();
    current = std::min(current, from - 1);
    Tell([from, to](DataSource& s) { s.AnnounceRowsRemoved(from, to); });
    if (current != was) Tell([now = current](DataSource& s) { s.AnnounceRowMoved(now); });
  }
  Firebird::ITransaction* transaction = Transaction();
  if (sql != tailSql || !tailStatement.IsPrepared()) {
    tailStatement.Release();
    tailSql = sql;
    tailStatement.Prepare(Attachment(), transaction, tailSql);
  }
  std::vector<std::string> tailNames;
  tailFetcher->Open(tailStatement, tailStatement.BlobRowLayout(), Attachment(), transaction, tailNames, tail);
  if (tailNames != names) {
    CloseGap();
    throw DatabaseError("The skipped-to rows are not the list's");
  }
  const int fetched = Fetch([&] { return tailFetcher->Fetch(tail, count); });
  if (fetched == 0) {
    CloseGap();
    return false;
  }
  const int first = rows.RowCount();
  tailStart = row;
  Tell([first, last = Count() - 1](DataSource& s) { s.AnnounceRowsAppended(first, last); });
  return true;
}

// The rows after it move up one, the second cursor's too.
void Query::Impl::RemoveRow(int row) {
  const auto [set, at] = Place(row);
  if (!set) return;
  set->RemoveRow(at);
  if (set == &rows && HasGap()) --tailStart;
}

}  // namespace store
