#include "browse/TermGridModel.h"

#include <QElapsedTimer>

#include <algorithm>

#include "platform/Guarded.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"
#include "store/DataSource.h"
#include "store/Query.h"

namespace browse {
namespace {

const char* const kFieldNames[] = {"EUPHEMIZM", "ETIOLOGY"};

// A slice of the rows still to come is fetched in pieces until this time has passed, so that a
// key press or a click waits no longer; a piece is about a millisecond's rows.
constexpr int kSliceMilliseconds = 8;
constexpr int kPieceRows = 256;
constexpr int kPaintWaitMilliseconds = 100;

}  // namespace

TermGridModel::TermGridModel(store::DataSource& source, QObject* parent)
    : QAbstractTableModel(parent), source_(&source), rows_(source.DataSet().RecordCount()) {
  FindColumns();
  store::DataSourceListener listener;
  listener.listReset = [this] { Reset(); };
  listener.rowMoved = [this](int row) { emit CurrentRowMoved(row); };
  listener.rowChanged = [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); };
  listener.rowsInserted = [this](int first, int last) { RowsInserted(first, last); };
  listener.rowsRemoved = [this](int first, int last) { RowsRemoved(first, last); };
  listener.rowsAppended = [this](int first, int last) { RowsAppended(first, last); };
  subscription_ = source_->Subscribe(std::move(listener));
  fetcher_.setInterval(0);
  connect(&fetcher_, &QTimer::timeout, this, platform::Guard(this, &TermGridModel::FetchSlice));
  paintWait_.setSingleShot(true);
  paintWait_.setInterval(kPaintWaitMilliseconds);
  connect(&paintWait_, &QTimer::timeout, this, platform::Guard(this, &TermGridModel::ResumeFetching));
  if (DataSet().Fetching()) fetcher_.start();
}

TermGridModel::~TermGridModel() { source_->Unsubscribe(subscription_); }

const store::Query& TermGridModel::DataSet() const { return source_->DataSet(); }

void TermGridModel::MoveTo(int row) { source_->MoveTo(row); }

int TermGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TermGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TermGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const store::Query& query = DataSet();
  // A row of a gap left by a jump is blank until its slice arrives.
  if (index.row() >= query.RecordCount() || !query.RowFetched(index.row())) return {};
  const int column = columns_[index.column()];
  if (column < 0) return {};
  return platform::ToQString(query.Text(index.row(), column));
}

QVariant TermGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  return section == kTermColumn ? QStringLiteral("Термин") : QStringLiteral("Происхождение");
}

void TermGridModel::FindColumns() {
  for (int i = 0; i < 2; ++i) columns_[i] = DataSet().FieldIndex(kFieldNames[i]);
}

void TermGridModel::FetchAll() { source_->FetchAll(); }

void TermGridModel::HoldFetchingForPaint() {
  if (!DataSet().Fetching()) return;
  held_ = true;
  fetcher_.stop();
  paintWait_.start();
}

void TermGridModel::ResumeFetching() {
  if (!held_) return;
  held_ = false;
  paintWait_.stop();
  if (DataSet().Fetching()) fetcher_.start();
}

// A listing that fails while its rows arrive fails as one that fails at once: the error is shown
// and the list is left empty, never half of it passed off as the whole.
void TermGridModel::FetchSlice() {
  const store::Query& query = DataSet();
  QElapsedTimer slice;
  slice.start();
  // The view hears the slice's rows once: each announcement costs it a pass over every row.
  batching_ = true;
  const int gap = query.GapStart() < query.GapEnd() ? query.GapStart() : -1;
  try {
    while (query.Fetching() && !slice.hasExpired(kSliceMilliseconds)) source_->FetchMore(kPieceRows);
  } catch (const std::exception& error) {
    batching_ = false;
    fetcher_.stop();  // the query closed itself
    platform::Boxes().ShowError(error.what());
    return;
  }
  batching_ = false;
  RowsAppended(0, query.RecordCount() - 1);
  if (gap >= 0 && gap < rows_) emit dataChanged(index(gap, 0), index(rows_ - 1, columnCount() - 1));
  if (!query.Fetching()) fetcher_.stop();
}

void TermGridModel::WithRowsAnnouncedTogether(const std::function<void()>& work) {
  const bool outer = !batching_;
  batching_ = true;
  try {
    work();
  } catch (...) {
    if (outer) batching_ = false;
    throw;
  }
  if (!outer) return;
  batching_ = false;
  if (DataSet().IsOpen()) RowsAppended(0, DataSet().RecordCount() - 1);
}

void TermGridModel::RowsAppended(int, int last) {
  if (batching_ || last < rows_) return;
  restructuring_ = true;
  beginInsertRows({}, rows_, last);
  rows_ = DataSet().RecordCount();
  endInsertRows();
  restructuring_ = false;
}

void TermGridModel::Reset() {
  restructuring_ = true;
  beginResetModel();
  rows_ = DataSet().RecordCount();
  FindColumns();
  endResetModel();
  restructuring_ = false;
  held_ = false;
  paintWait_.stop();
  if (DataSet().Fetching()) fetcher_.start();
  else fetcher_.stop();
  emit ListReset();
}

// Rows past those the view was told of reach it with the next announcement of appended rows.
void TermGridModel::RowsInserted(int first, int last) {
  if (first > rows_) return;
  restructuring_ = true;
  beginInsertRows({}, first, last);
  rows_ += last - first + 1;
  endInsertRows();
  restructuring_ = false;
}

void TermGridModel::RowsRemoved(int first, int last) {
  last = std::min(last, rows_ - 1);
  if (first > last) return;
  restructuring_ = true;
  beginRemoveRows({}, first, last);
  rows_ -= last - first + 1;
  endRemoveRows();
  restructuring_ = false;
}

}  // namespace browse
