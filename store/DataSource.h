#pragma once
// Links a query to the things that show it (a grid model, say): announces moves of the current
// row and changes of rows and of the whole list. It is the view's whole reach into the query: the
// view reads the rows, fetches the rows still to come and moves the current row, but cannot
// re-query, edit, post or delete; those stay with the query's owner.
#include <functional>
#include <vector>

namespace store {

class Query;

struct DataSourceListener {
  std::function<void()> listReset;            // opened, closed or re-queried; current row: RecNo()
  std::function<void(int row)> rowMoved;      // the current row is now `row` (-1: none)
  std::function<void(int row)> rowChanged;    // values of `row` changed (posted)
  std::function<void(int first, int last)> rowsInserted;  // new rows from `first` to `last`
  std::function<void(int first, int last)> rowsRemoved;   // those rows left the list
  std::function<void(int first, int last)> rowsAppended;  // rows fetched after the first ones
};

class DataSource {
 public:
  explicit DataSource(Query& dataSet);
  ~DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  // Not for use after the query is gone (destroying the data source then is still safe).
  const Query& DataSet() const { return *dataSet_; }
  // Query::MoveTo, FetchMore and FetchAll: the rows of the statement the owner opened.
  void MoveTo(int row);
  int FetchMore(int rows);
  void FetchAll();

  int Subscribe(DataSourceListener listener);  // returns an id for Unsubscribe
  void Unsubscribe(int id);

  // Called by the query.
  void AnnounceListReset() const;
  void AnnounceRowMoved(int row) const;
  void AnnounceRowChanged(int row) const;
  void AnnounceRowsInserted(int first, int last) const;
  void AnnounceRowsRemoved(int first, int last) const;
  void AnnounceRowsAppended(int first, int last) const;

 private:
  friend class Query;
  Query* dataSet_;  // null once the query is destroyed
  int nextId_ = 1;
  std::vector<std::pair<int, DataSourceListener>> listeners_;
};

}  // namespace store
