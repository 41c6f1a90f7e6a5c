#pragma once
// Private to the store: a query's state. Query.cpp has the rest, QueryGap.cpp the rows fetched
// out of order after a skip and the gap before them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/DataSource.h"
#include "store/DatabaseClient.h"
#include "store/PreparedStatement.h"
#include "store/Query.h"
#include "store/RowFetcher.h"
#include "store/RowSet.h"

namespace store {

enum class EditState { Browse, Edit, Insert };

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

  void CloseRows(bool announce = true);

  void Prepare(Firebird::ITransaction* transaction) {
    if (!statement.IsPrepared()) statement.Prepare(Attachment(), transaction, sql);
  }
  void Run(const ParameterValues& values);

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

  // A cell's text, reading a blob the first time it is asked for.
  std::string_view Text(int row, int column);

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

  int Column(std::string_view name) const;
  int RequireColumn(std::string_view name) const;
  void RequireEditing() const;
  FieldValues Values(bool asFetched) const;

  // Rows after those fetched: the gap's first while there is one.
  int FetchMore(int count);

  // Rows at the list's end up to `row`, as far as there are any.
  void FetchThrough(int row);

  // Rows at the list's end, from the cursor that gives them.
  int FetchEnd(RowFetcher& from, RowSet& into, int count);

  // Up to `count` rows of the gap (every one when negative) from the first cursor, in pieces;
  // where it gives the second cursor's first row the gap closes.
  int FillGap(int count);

  // The second cursor's rows start at `start` now; views hear the rows between come or leave.
  void MoveTail(int start);

  // The first cursor stands at the second's first row: one list again, read by the second cursor.
  void Join(int at);

  // The first cursor ended without giving the second's first row (a row changed in between): its
  // rows are the list.
  int DropSkippedRows();
  void CloseGap();

  // The set that holds `row` and its place there; a row of the gap is fetched first. Null for a
  // row the list does not have (any more).
  std::pair<RowSet*, int> Place(int row);
  bool SkipTo(int row, const std::string& sql, int count);

  // The rows after it move up one, the second cursor's too.
  void RemoveRow(int row);
};

}  // namespace store
