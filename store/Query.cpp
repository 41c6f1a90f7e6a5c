/*
 * Runs one SQL statement on the database's transaction and keeps the result rows in row sets. The
 * rows are fetched all at once, a slice at a time through the fetcher, or with a gap between the
 * leading rows and a tail. On top of the rows the query keeps a current row, an eof flag and an
 * edit state. Edit, then SetFieldText or SetFieldNull, then Post or Cancel change one row, and
 * Post writes it through the UpdateSql object. Every change to the list or to the current row is
 * told to the attached DataSources.
 */
#include "store/Query.h"

#include "store/QueryImpl.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

#include "store/DataSource.h"
#include "store/DatabaseClient.h"
#include "store/DatabaseError.h"
#include "store/FirebirdApi.h"
#include "store/ParameterMessage.h"
#include "store/PreparedStatement.h"
#include "store/RowFetcher.h"
#include "store/RowSet.h"
#include "store/TextCompare.h"
#include "store/UpdateSql.h"
#include "text/Cp1251.h"

namespace store {

void Query::Impl::CloseRows(bool announce) {
  fetcher->Close();
  CloseGap();
  // Captured before open is cleared: a reset is announced only for a list that was open, and only
  // when the caller asks for it.
  const bool wasOpen = open && announce;
  state = EditState::Browse;
  open = false;
  names.clear();
  rows.Reset(0);
  current = -1;
  eof = true;
  if (wasOpen) Tell([](DataSource& s) { s.AnnounceListReset(); });
}

void Query::Impl::Run(const ParameterValues& values) {
  Firebird::ITransaction* transaction = Transaction();
  Prepare(transaction);
  if (!statement.IsSelect()) {
    // Statements that return no rows run once with the bound values and leave the query closed.
    const ParameterMessage input(statement, Attachment(), transaction, values);
    fb::Status status;
    fb::Guarded([&] {
      statement.Get()->execute(&status, transaction, input.Layout(), input.Data(), nullptr, nullptr);
    });
    return;
  }
  if (blobsWithRows) {
    try {
      FetchRows(statement, statement.RowLayout(), Attachment(), transaction, names, rows, values);
    } catch (const DatabaseError& error) {
      // A text blob longer than an inline text: fetch again with the blobs as ids.
      if (!error.HasCode(isc_string_truncation) && !error.HasCode(isc_blob_truncation)) throw;
      FetchRows(statement, statement.BlobRowLayout(), Attachment(), transaction, names, rows, values);
    }
  } else {
    // Blobs as ids: their texts are read when asked for (Text), most never are.
    fetcher->Open(statement, statement.BlobRowLayout(), Attachment(), transaction, names, rows, values);
    // A positive firstRows limits this first fetch; later rows come through FetchMore, FetchAll or
    // MoveTo's FetchThrough.
    fetcher->Fetch(rows, firstRows > 0 ? firstRows : -1);
  }
  open = true;
  // A fresh result starts on its first row; an empty one has no current row and is at eof.
  current = rows.RowCount() > 0 ? 0 : -1;
  eof = current < 0;
  Tell([](DataSource& s) { s.AnnounceListReset(); });
}

// A cell's text, reading a blob the first time it is asked for.
std::string_view Query::Impl::Text(int row, int column) {
  // Place maps a list row to the row set that holds it and the index inside that set; a row with
  // no set gives an empty view.
  const auto [set, at] = Place(row);
  if (!set) return {};
  if (set->IsUnreadBlob(at, column)) {
    ISC_QUAD id;
    const std::uint64_t bits = set->BlobId(at, column);
    // The row set keeps the blob id as 64 bits, and memcpy moves those bytes unchanged into the
    // engine's ISC_QUAD.
    std::memcpy(&id, &bits, sizeof id);
    set->SetBlobText(at, column, fb::Guarded([&] { return ReadBlob(Attachment(), Transaction(), id); }));
  }
  return set->Text(at, column);
}

int Query::Impl::Column(std::string_view name) const {
  for (size_t i = 0; i < names.size(); ++i) {
    // Names compare ignoring case. With duplicate names the first column wins, and a missing name
    // gives -1.
    if (SameTextIgnoringCase(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

int Query::Impl::RequireColumn(std::string_view name) const {
  const int column = Column(name);
  if (column < 0) throw DatabaseError("Field '" + std::string(name) + "' not found");
  return column;
}

void Query::Impl::RequireEditing() const {
  if (state == EditState::Browse) throw DatabaseError("Dataset not in edit or insert mode");
}

FieldValues Query::Impl::Values(bool asFetched) const {
  FieldValues values;
  if (current < 0) return values;
  for (size_t i = 0; i < names.size(); ++i) {
    const int column = static_cast<int>(i);
    std::optional<std::string> value;
    // While editing, the fetched values come from the cells Edit saved, so OriginalValues gives
    // the row as it was before SetFieldText.
    if (asFetched && state != EditState::Browse) {
      const RowSet::Cell cell = original[i];
      // The const_cast is needed because Text may read a blob and store it in the row set.
      const RowSet& set = *const_cast<Impl*>(this)->Current().first;
      if (!RowSet::IsNullCell(cell)) value = std::string(set.CellBytes(cell));
    } else if (!const_cast<Impl*>(this)->IsNull(current, column)) {
      value = std::string(const_cast<Impl*>(this)->Text(current, column));
    }
    values.push_back({names[i], std::move(value)});
  }
  return values;
}

Query::Query(Database& database) : impl_(std::make_unique<Impl>(database)) {}

Query::~Query() {
  // Sources that outlive the query keep a null pointer and skip the detach in their destructor.
  for (DataSource* source : impl_->sources) source->dataSet_ = nullptr;
}

void Query::SetSQL(std::string sql) {
  Close();
  if (sql == impl_->sql) return;  // the prepared statement serves again
  impl_->statement.Release();
  impl_->sql = std::move(sql);
}

const std::string& Query::SQL() const { return impl_->sql; }

void Query::SetBlobsWithRows(bool withRows) { impl_->blobsWithRows = withRows; }

void Query::SetFirstRows(int rows) { impl_->firstRows = rows; }

bool Query::Fetching() const { return impl_->Fetching(); }

int Query::FetchMore(int rows) { return impl_->FetchMore(rows); }

// FetchMore(-1) is repeated until the fetcher reports that no rows are left.
void Query::FetchAll() {
  while (Fetching()) impl_->FetchMore(-1);
}

void Query::FetchListEnd() {
  // With a gap, only the tail's end is fetched and the gap stays; without one, every remaining row
  // is fetched.
  if (impl_->HasGap())
    impl_->FetchEnd(*impl_->tailFetcher, impl_->tail, -1);
  else
    FetchAll();
}

bool Query::SkipTo(int row, const std::string& sql, int rows) { return impl_->SkipTo(row, sql, rows); }

// Without a gap, both bounds equal RecordCount, which makes an empty gap at the end of the list.
int Query::GapStart() const { return impl_->HasGap() ? impl_->rows.RowCount() : RecordCount(); }

int Query::GapEnd() const { return impl_->HasGap() ? impl_->tailStart : RecordCount(); }

void Query::Prepare() {
  impl_->Prepare(impl_->Transaction());
}

void Query::Open() { Open({}); }

void Query::Open(const ParameterValues& values) {
  // Views hear one reset: the new rows, or the empty list when the statement fails.
  const bool wasOpen = impl_->open;
  // Rows are dropped silently, so the single reset comes either from Run or from the failure path
  // below.
  impl_->CloseRows(false);
  try {
    impl_->Run(values);
  } catch (...) {
    // Whatever Run left is dropped, and views hear a reset only if they had seen an open list.
    impl_->CloseRows(false);
    if (wasOpen) impl_->Tell([](DataSource& s) { s.AnnounceListReset(); });
    throw;
  }
}

void Query::Close() { impl_->CloseRows(); }

bool Query::IsOpen() const { return impl_->open; }

int Query::RecordCount() const { return impl_->Count(); }

int Query::RecNo() const { return impl_->current; }

void Query::MoveTo(int row) {
  // Fetches through the requested row first, so a move past the fetched rows reaches it instead of
  // stopping at the last fetched row.
  impl_->FetchThrough(row);
  const int count = RecordCount();
  if (count == 0) return;
  // Out-of-range rows are clamped: MoveTo(-5) goes to row 0, and MoveTo(1000) on 10 rows goes to
  // row 9.
  row = std::clamp(row, 0, count - 1);
  // eof clears even when the row does not change, so First on the current row restarts a walk.
  impl_->eof = false;
  if (row == impl_->current) return;
  // A pending edit is posted before the row is left. If Post throws, the current row stays where
  // it was.
  if (impl_->state != EditState::Browse) Post();
  impl_->current = row;
  impl_->Tell([row](DataSource& s) { s.AnnounceRowMoved(row); });
}

void Query::First() { MoveTo(0); }

void Query::Next() {
  if (impl_->current + 1 < RecordCount()) {
    MoveTo(impl_->current + 1);
  } else {
    // At the last row Next only sets eof, and the current row stays the last one.
    impl_->eof = true;
  }
}

bool Query::Eof() const { return impl_->eof || RecordCount() == 0; }

int Query::FieldCount() const { return static_cast<int>(impl_->names.size()); }

const std::string& Query::FieldName(int column) const { return impl_->names.at(column); }

int Query::FieldIndex(std::string_view name) const { return impl_->Column(name); }

Field Query::FieldByName(std::string_view name) const { return Field(*this, impl_->RequireColumn(name)); }

std::string_view Query::Text(int row, int column) const { return impl_->Text(row, column); }

bool Query::IsNull(int row, int column) const { return impl_->IsNull(row, column); }

void Query::SetUpdateObject(UpdateSql* updateObject) { impl_->updateObject = updateObject; }

void Query::Edit() {
  if (!impl_->open) throw DatabaseError("Cannot perform this operation on a closed dataset");
  if (impl_->state != EditState::Browse) return;
  if (impl_->current < 0) {
    while (impl_->HasGap()) impl_->FillGap(-1);  // the new row goes after every fetched one
    // With no current row, Edit inserts: a row is appended and its empty cells are saved as the
    // original.
    impl_->current = impl_->rows.AppendRow();
    impl_->eof = false;
    impl_->state = EditState::Insert;
    impl_->original = impl_->rows.SaveRow(impl_->current);
    const int row = impl_->current;
    // Views hear the insert before the move, so the row exists when they move to it.
    impl_->Tell([row](DataSource& s) { s.AnnounceRowsInserted(row, row); });
    impl_->Tell([row](DataSource& s) { s.AnnounceRowMoved(row); });
    return;
  }
  // ReadRow runs on the row before its cells are saved for Cancel and OriginalValues.
  impl_->ReadRow(impl_->current);
  const auto [set, at] = impl_->Current();
  impl_->original = set->SaveRow(at);
  impl_->state = EditState::Edit;
}

bool Query::IsEditing() const { return impl_->state != EditState::Browse; }

void Query::SetFieldText(std::string_view name, std::string_view value) {
  impl_->RequireEditing();
  const auto [set, at] = impl_->Current();
  set->Set(at, impl_->RequireColumn(name), value);
}

void Query::SetFieldNull(std::string_view name) {
  impl_->RequireEditing();
  const auto [set, at] = impl_->Current();
  set->SetNull(at, impl_->RequireColumn(name));
}

void Query::Post() {
  impl_->RequireEditing();
  if (!impl_->updateObject) throw DatabaseError("The query has no update object");
  const bool inserting = impl_->state == EditState::Insert;
  try {
    // Modify also receives the values Edit saved, as the original ones.
    const std::uint64_t written = impl_->updateObject->Apply(inserting ? UpdateKind::Insert : UpdateKind::Modify,
                                                             CurrentValues(), OriginalValues());
    // The row was deleted behind the list's back (a send, an update, another window): say so
    // rather than keep values that were written nowhere.
    if (written == 0) throw DatabaseError(text::Utf8ToCp1251("Запись не сохранена: её больше нет в справочнике."));
  } catch (...) {
    // Any failure cancels the edit, removing an inserted row or restoring an edited one's saved
    // cells, and then the error propagates.
    Cancel();
    throw;
  }
  impl_->state = EditState::Browse;
  const int row = impl_->current;
  impl_->Tell([row](DataSource& s) { s.AnnounceRowChanged(row); });
}

void Query::Cancel() {
  if (impl_->state == EditState::Browse) return;
  const int row = impl_->current;
  if (impl_->state == EditState::Insert) {
    impl_->state = EditState::Browse;
    // A cancelled insert leaves the list with no current row and at eof.
    impl_->RemoveRow(row);
    impl_->current = -1;
    impl_->eof = true;
    impl_->Tell([row](DataSource& s) { s.AnnounceRowsRemoved(row, row); });
    impl_->Tell([](DataSource& s) { s.AnnounceRowMoved(-1); });
    return;
  }
  const auto [set, at] = impl_->Current();
  // The edited cells are put back from the copy Edit saved.
  set->RestoreRow(at, impl_->original);
  impl_->state = EditState::Browse;
  impl_->Tell([row](DataSource& s) { s.AnnounceRowChanged(row); });
}

void Query::Delete() {
  if (!impl_->open) throw DatabaseError("Cannot perform this operation on a closed dataset");
  if (impl_->current < 0) return;
  // A pending edit is cancelled first, so the delete binds the values as they were fetched.
  Cancel();
  if (!impl_->updateObject) throw DatabaseError("The query has no update object");
  if (impl_->current < 0) return;  // a cancelled new row was all there was
  // The delete statement binds the key; an article not yet read is not read for it.
  FieldValues values;
  const auto [set, at] = impl_->Current();
  for (int column = 0; column < FieldCount(); ++column) {
    if (set->IsUnreadBlob(at, column)) continue;
    std::optional<std::string> value;
    if (!set->IsNull(at, column)) value = std::string(set->Text(at, column));
    values.push_back({impl_->names[column], std::move(value)});
  }
  impl_->updateObject->Apply(UpdateKind::Delete, values, values);
  const int row = impl_->current;
  impl_->RemoveRow(row);
  // The row below takes the deleted row's place. Deleting index 4 of 5 rows leaves 4 rows with
  // current row 3, and deleting the only row leaves -1 and eof.
  impl_->current = std::min(row, RecordCount() - 1);
  impl_->eof = impl_->current < 0;
  const int now = impl_->current;
  impl_->Tell([row](DataSource& s) { s.AnnounceRowsRemoved(row, row); });
  impl_->Tell([now](DataSource& s) { s.AnnounceRowMoved(now); });
}

FieldValues Query::CurrentValues() const { return impl_->Values(false); }

FieldValues Query::OriginalValues() const { return impl_->Values(true); }

void Query::AttachDataSource(DataSource* source) { impl_->sources.push_back(source); }

void Query::DetachDataSource(DataSource* source) { std::erase(impl_->sources, source); }

}  // namespace store
