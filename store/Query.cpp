#include "store/Query.h"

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
namespace {

enum class EditState { Browse, Edit, Insert };

// The first cursor fills a gap in pieces this long, looking for the second cursor's first row in each.
constexpr int kGapPiece = 256;
// While a gap is open, the rows after it are kept this far ahead, so the view can scroll on.
constexpr int kTailLead = 1024;

}  // namespace

struct Query::Impl : DatabaseClient {
  explicit Impl(Database& database) : DatabaseClient(database) {}

  std::string sql;
  PreparedStatement statement;
  bool open = false;
  std::vector<std::string> names;
  RowSet rows;
  int current = -1;
  bool eof = true;
  UpdateSql* updateObject = nullptr;
  bool blobsWithRows = false;
  int firstRows = 0;
  std::unique_ptr<RowFetcher> fetcher = std::make_unique<RowFetcher>();
  // After SkipTo: the rows from tailStart on, from their own cursor; tailStart is -1 without a gap.
  PreparedStatement tailStatement;
  std::string tailSql;
  std::unique_ptr<RowFetcher> tailFetcher = std::make_unique<RowFetcher>();
  RowSet tail;
  int tailStart = -1;
  std::vector<DataSource*> sources;
  EditState state = EditState::Browse;
  std::vector<RowSet::Cell> original;  // the edited row as fetched

  void TransactionEnding() override { CloseRows(); }
  void Disconnecting() override {
    CloseRows();
    statement.Release();
    tailStatement.Release();
  }

  template <class Announce>
  void Tell(Announce announce) {
    for (DataSource* source : std::vector(sources)) announce(*source);
  }

  void CloseRows(bool announce = true) {
    fetcher->Close();
    CloseGap();
    const bool wasOpen = open && announce;
    state = EditState::Browse;
    open = false;
    names.clear();
    rows.Reset(0);
    current = -1;
    eof = true;
    if (wasOpen) Tell([](DataSource& s) { s.AnnounceListReset(); });
  }

  void Run(const ParameterValues& values) {
    Firebird::ITransaction* transaction = Transaction();
    if (!statement.IsPrepared()) statement.Prepare(Attachment(), transaction, sql);
    if (!statement.IsSelect()) {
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
      fetcher->Fetch(rows, firstRows > 0 ? firstRows : -1);
    }
    open = true;
    current = rows.RowCount() > 0 ? 0 : -1;
    eof = current < 0;
    Tell([](DataSource& s) { s.AnnounceListReset(); });
  }

  bool HasGap() const { return tailStart >= 0; }
  int Count() const { return HasGap() ? tailStart + tail.RowCount() : rows.RowCount(); }
  bool Fetching() const { return fetcher->IsOpen() || HasGap(); }

  // A fetch that fails leaves no list rather than part of one passed off as the whole.
  template <class Work>
  int Fetch(Work work) {
    try {
      return work();
    } catch (...) {
      CloseRows();
      throw;
    }
  }

  int FetchMore(int count) {
    if (!HasGap()) return FetchEnd(*fetcher, rows, count);
    if (tailFetcher->IsOpen() && tail.RowCount() < kTailLead) {
      const int lead = kTailLead - tail.RowCount();
      return FetchEnd(*tailFetcher, tail, count < 0 ? lead : std::min(count, lead));
    }
    return FillGap(count);
  }

  // Rows at the list's end up to `row`, as far as there are any.
  void FetchThrough(int row) {
    while (row >= Count()) {
      RowFetcher& end = HasGap() ? *tailFetcher : *fetcher;
      if (!FetchEnd(end, HasGap() ? tail : rows, row + 1 - Count())) return;
    }
  }

  // Rows at the list's end, from the cursor that gives them.
  int FetchEnd(RowFetcher& from, RowSet& into, int count) {
    if (!from.IsOpen()) return 0;
    const int first = Count();
    const int fetched = Fetch([&] { return from.Fetch(into, count); });
    if (fetched > 0) Tell([first, last = first + fetched - 1](DataSource& s) { s.AnnounceRowsAppended(first, last); });
    return fetched;
  }

  // Up to `count` rows of the gap (every one when negative) from the first cursor, in pieces;
  // where it gives the second cursor's first row the gap closes.
  int FillGap(int count) {
    int fetched = 0;
    while (HasGap() && (count < 0 || fetched < count)) {
      if (tail.RowCount() == 0 && !FetchEnd(*tailFetcher, tail, 1)) return fetched + CloseGapFetched();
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
      if (!fetcher->IsOpen()) return fetched + CloseGapFetched();
    }
    return fetched;
  }

  // The second cursor's rows start at `start` now; views hear the rows between come or leave.
  void MoveTail(int start) {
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
  void Join(int at) {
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
  int CloseGapFetched() {
    CloseGap();
    current = std::min(current, rows.RowCount() - 1);
    eof = current < 0;
    Tell([](DataSource& s) { s.AnnounceListReset(); });
    return 0;
  }

  void CloseGap() {
    tailFetcher->Close();
    tail.Reset(0);
    tailStart = -1;
  }

  // The set that holds `row` and its place there; a row of the gap is fetched first. Null for a
  // row the list does not have (any more).
  std::pair<RowSet*, int> Place(int row) {
    while (HasGap() && row >= rows.RowCount() && row < tailStart) FillGap(kGapPiece);
    if (row < 0 || row >= Count()) return {nullptr, -1};
    if (HasGap() && row >= tailStart) return {&tail, row - tailStart};
    return {&rows, row};
  }

  bool SkipTo(int row, const std::string& sql, int count) {
    if (!open || row <= rows.RowCount() || !fetcher->IsOpen()) return false;
    if (HasGap()) {
      // The earlier gap and the rows after it leave; the caller puts the current row anew.
      const int from = rows.RowCount();
      const int to = Count() - 1;
      CloseGap();
      current = std::min(current, from - 1);
      Tell([from, to](DataSource& s) { s.AnnounceRowsRemoved(from, to); });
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

  // A cell's text, reading a blob the first time it is asked for.
  std::string_view Text(int row, int column) {
    const auto [set, at] = Place(row);
    if (!set) return {};
    if (set->IsUnreadBlob(at, column)) {
      ISC_QUAD id;
      const std::uint64_t bits = set->BlobId(at, column);
      std::memcpy(&id, &bits, sizeof id);
      set->SetBlobText(at, column, fb::Guarded([&] { return ReadBlob(Attachment(), Transaction(), id); }));
    }
    return set->Text(at, column);
  }

  bool IsNull(int row, int column) {
    const auto [set, at] = Place(row);
    return !set || set->IsNull(at, column);
  }

  // Every blob of the row read, so that saving its cells keeps texts rather than ids.
  void ReadRow(int row) {
    for (int column = 0; column < static_cast<int>(names.size()); ++column) Text(row, column);
  }

  // The current row's set and place; the row is fetched.
  std::pair<RowSet*, int> Current() { return Place(current); }

  // The rows after it move up one, the second cursor's too.
  void RemoveRow(int row) {
    const auto [set, at] = Place(row);
    if (!set) return;
    set->RemoveRow(at);
    if (set == &rows && HasGap()) --tailStart;
  }

  int Column(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i) {
      if (SameTextIgnoringCase(names[i], name)) return static_cast<int>(i);
    }
    return -1;
  }

  int RequireColumn(std::string_view name) const {
    const int column = Column(name);
    if (column < 0) throw DatabaseError("Field '" + std::string(name) + "' not found");
    return column;
  }

  void RequireEditing() const {
    if (state == EditState::Browse) throw DatabaseError("Dataset not in edit or insert mode");
  }

  FieldValues Values(bool asFetched) const {
    FieldValues values;
    if (current < 0) return values;
    for (size_t i = 0; i < names.size(); ++i) {
      const int column = static_cast<int>(i);
      std::optional<std::string> value;
      if (asFetched && state != EditState::Browse) {
        const RowSet::Cell cell = original[i];
        const RowSet& set = *const_cast<Impl*>(this)->Current().first;
        if (!RowSet::IsNullCell(cell)) value = std::string(set.CellBytes(cell));
      } else if (!const_cast<Impl*>(this)->IsNull(current, column)) {
        value = std::string(const_cast<Impl*>(this)->Text(current, column));
      }
      values.push_back({names[i], std::move(value)});
    }
    return values;
  }
};

Query::Query(Database& database) : impl_(std::make_unique<Impl>(database)) {}

Query::~Query() {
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

void Query::FetchAll() {
  while (Fetching()) impl_->FetchMore(-1);
}

bool Query::SkipTo(int row, const std::string& sql, int rows) { return impl_->SkipTo(row, sql, rows); }

int Query::GapStart() const { return impl_->HasGap() ? impl_->rows.RowCount() : RecordCount(); }

int Query::GapEnd() const { return impl_->HasGap() ? impl_->tailStart : RecordCount(); }

void Query::Open() { Open({}); }

void Query::Open(const ParameterValues& values) {
  // Views hear one reset: the new rows, or the empty list when the statement fails.
  const bool wasOpen = impl_->open;
  impl_->CloseRows(false);
  try {
    impl_->Run(values);
  } catch (...) {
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
  impl_->FetchThrough(row);
  const int count = RecordCount();
  if (count == 0) return;
  row = std::clamp(row, 0, count - 1);
  impl_->eof = false;
  if (row == impl_->current) return;
  if (impl_->state != EditState::Browse) Post();
  impl_->current = row;
  impl_->Tell([row](DataSource& s) { s.AnnounceRowMoved(row); });
}

void Query::First() { MoveTo(0); }

void Query::Next() {
  if (impl_->current + 1 < RecordCount()) {
    MoveTo(impl_->current + 1);
  } else {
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
    impl_->current = impl_->rows.AppendRow();
    impl_->eof = false;
    impl_->state = EditState::Insert;
    impl_->original = impl_->rows.SaveRow(impl_->current);
    const int row = impl_->current;
    impl_->Tell([row](DataSource& s) { s.AnnounceRowsInserted(row, row); });
    impl_->Tell([row](DataSource& s) { s.AnnounceRowMoved(row); });
    return;
  }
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
    const std::uint64_t written = impl_->updateObject->Apply(inserting ? UpdateKind::Insert : UpdateKind::Modify,
                                                             CurrentValues(), OriginalValues());
    // The row was deleted behind the list's back (a send, an update, another window): say so
    // rather than keep values that were written nowhere.
    if (written == 0) throw DatabaseError(text::Utf8ToCp1251("Запись не сохранена: её больше нет в справочнике."));
  } catch (...) {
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
    impl_->RemoveRow(row);
    impl_->current = -1;
    impl_->eof = true;
    impl_->Tell([row](DataSource& s) { s.AnnounceRowsRemoved(row, row); });
    impl_->Tell([](DataSource& s) { s.AnnounceRowMoved(-1); });
    return;
  }
  const auto [set, at] = impl_->Current();
  set->RestoreRow(at, impl_->original);
  impl_->state = EditState::Browse;
  impl_->Tell([row](DataSource& s) { s.AnnounceRowChanged(row); });
}

void Query::Delete() {
  if (!impl_->open) throw DatabaseError("Cannot perform this operation on a closed dataset");
  if (impl_->current < 0) return;
  Cancel();
  if (!impl_->updateObject) throw DatabaseError("The query has no update object");
  if (impl_->current < 0) return;  // a cancelled new row was all there was
  // The delete statement binds the key; an article not yet read is not read for it.
  FieldValues values;
  for (int column = 0; column < FieldCount(); ++column) {
    const auto [set, at] = impl_->Current();
    if (set->IsUnreadBlob(at, column)) continue;
    std::optional<std::string> value;
    if (!set->IsNull(at, column)) value = std::string(set->Text(at, column));
    values.push_back({impl_->names[column], std::move(value)});
  }
  impl_->updateObject->Apply(UpdateKind::Delete, values, values);
  const int row = impl_->current;
  impl_->RemoveRow(row);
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
