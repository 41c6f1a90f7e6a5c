#pragma once
// The term list as a two-column table (headword, origin) for the grid. It follows the query
// through its data source: re-queries, moves of the current row, edited, added and removed rows,
// rows fetched after the first ones. While the query has rows left to fetch, the model fetches
// them in short slices whenever the event loop is idle, so a long list shows its top at once and
// the window answers while the rest arrives.
#include <QAbstractTableModel>
#include <QTimer>

#include <functional>

namespace store {
class DataSource;
class Query;
}  // namespace store

namespace browse {

class TermGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTermColumn = 0, kOriginColumn = 1 };

  explicit TermGridModel(store::DataSource& source, QObject* parent = nullptr);
  ~TermGridModel() override;

  // The list for reading; the model moves and fetches it only through its data source.
  const store::Query& DataSet() const;
  // Makes `row` the query's current row.
  void MoveTo(int row);
  // Fetches every row the query has not fetched yet (the view needs the list's end).
  void FetchAll();
  // Runs `work`, which may fetch rows, and tells the view of the rows it fetched once at its end:
  // each announcement costs the view a pass over every row, so a jump that fetches a long list in
  // pieces would pay that pass for every piece.
  void WithRowsAnnouncedTogether(const std::function<void()>& work);
  // The view's next paint goes before the next slice: fetching waits for ResumeFetching, at most
  // kPaintWaitMilliseconds (a window shown minimised never paints).
  void HoldFetchingForPaint();
  void ResumeFetching();
  // True while the list is re-queried or rows are added or removed, when the view's idea of row
  // numbers is stale.
  bool Restructuring() const { return restructuring_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // The query was opened, closed or re-queried; its current row is where the view should stand.
  void ListReset();
  // The query's current row moved to `row` (-1: none).
  void CurrentRowMoved(int row);

 private:
  void FindColumns();
  void Reset();
  void RowsInserted(int first, int last);
  void RowsRemoved(int first, int last);
  void RowsAppended(int first, int last);
  void FetchSlice();

  store::DataSource* source_;
  int subscription_;
  // The number of rows the view has been told of; it trails the query during a change.
  int rows_ = 0;
  bool restructuring_ = false;
  // Rows arriving in a slice are announced to the view together at its end.
  bool batching_ = false;
  // The query's columns shown in the grid's two columns, found once a listing (-1: none).
  int columns_[2] = {-1, -1};
  // Fetches a slice of the rows still to come whenever the event loop is idle.
  QTimer fetcher_;
  // While fetching is held for the view's paint; at paintWait_'s end it resumes anyway.
  bool held_ = false;
  QTimer paintWait_;
};

}  // namespace browse
