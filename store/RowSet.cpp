/*
 * Keeps rows as one flat cell array, `columns_` cells per row. Each cell is an offset and length
 * into one of three append-only pools: text bytes, blob ids, and blob texts read so far. Writers
 * append to a pool and repoint the cell, so overwriting, removing or truncating frees no pool
 * space. A saved copy of a row's cells therefore still reads the old values.
 */
#include "store/RowSet.h"

#include <algorithm>

namespace store {

void RowSet::Reset(int columnCount) {
  columns_ = columnCount;
  bytes_.clear();
  cells_.clear();
  blobIds_.clear();
  blobTexts_.clear();
}

int RowSet::AppendRow() {
  cells_.resize(cells_.size() + columns_);
  return RowCount() - 1;
}

// Earlier bytes of the cell stay in the buffer: an edit keeps the old value for restoring.
void RowSet::Set(int row, int column, std::string_view bytes) {
  // Setting "ab" then "xyz" in an empty set gives offsets 0 and 2 over the buffer "abxyz"; cells
  // saved in between still read "ab".
  Cell& cell = At(row, column);
  cell.offset = static_cast<std::uint32_t>(bytes_.size());
  cell.length = static_cast<std::int32_t>(bytes.size());
  bytes_.append(bytes);
}

void RowSet::SetNull(int row, int column) { At(row, column) = Cell{}; }

void RowSet::SetBlob(int row, int column, std::uint64_t id) {
  // For a blob the offset indexes blobIds_, or blobTexts_ in SetBlobText, told apart by the length
  // marker.
  At(row, column) = {static_cast<std::uint32_t>(blobIds_.size()), kBlobUnread};
  blobIds_.push_back(id);
}

void RowSet::SetBlobText(int row, int column, std::string text) {
  At(row, column) = {static_cast<std::uint32_t>(blobTexts_.size()), kBlobRead};
  blobTexts_.push_back(std::move(text));
}

void RowSet::RemoveRow(int row) {
  const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_;
  // Only the row's cells go; the pools keep what they pointed at.
  cells_.erase(first, first + columns_);
}

void RowSet::Truncate(int rows) { cells_.resize(static_cast<size_t>(rows) * columns_); }

RowSet::Moved RowSet::AppendRows(RowSet& other) {
  // With 100 bytes and 4 ids here, another set's text cell at offset 5 moves to 105, and its
  // unread blob at index 1 to 5.
  const Moved moved{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(blobIds_.size()),
                    static_cast<std::uint32_t>(blobTexts_.size())};
  bytes_.append(other.bytes_);
  blobIds_.insert(blobIds_.end(), other.blobIds_.begin(), other.blobIds_.end());
  for (std::string& text : other.blobTexts_) blobTexts_.push_back(std::move(text));
  cells_.reserve(cells_.size() + other.cells_.size());
  for (const Cell& cell : other.cells_) cells_.push_back(MovedCell(cell, moved));
  other.Reset(other.columns_);
  return moved;
}

RowSet::Cell RowSet::MovedCell(Cell cell, const Moved& by) {
  if (cell.length == kBlobUnread) cell.offset += by.ids;
  else if (cell.length == kBlobRead) cell.offset += by.texts;
  else if (cell.length > 0) cell.offset += by.bytes;
  return cell;
}

bool RowSet::SameRow(int row, const RowSet& other, int otherRow) const {
  for (int column = 0; column < columns_; ++column) {
    const Cell& mine = At(row, column);
    const Cell& theirs = other.At(otherRow, column);
    // Lengths below -1 mark blob cells, which are skipped: rows that differ only in blobs count as
    // the same.
    const bool blob = mine.length < -1 || theirs.length < -1;
    if (blob) continue;
    if (IsNullCell(mine) != IsNullCell(theirs) || CellBytes(mine) != other.CellBytes(theirs)) return false;
  }
  return true;
}

std::vector<RowSet::Cell> RowSet::SaveRow(int row) const {
  const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_;
  return std::vector<Cell>(first, first + columns_);
}

void RowSet::RestoreRow(int row, const std::vector<Cell>& cells) {
  std::copy(cells.begin(), cells.end(), cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_);
}

}  // namespace store
