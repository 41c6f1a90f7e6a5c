/*
 * Forwards a view's moves and fetches to its query, and passes the query's announcements on to the
 * subscribed listeners. The constructor registers the source with the query and the destructor
 * removes it. When the query is destroyed first, its destructor nulls dataSet_, so this destructor
 * skips the detach. Listeners are kept in subscription order, with ids that count up from 1 and
 * are never reused.
 */
#include "store/DataSource.h"

#include <algorithm>

#include "store/Query.h"

namespace store {

DataSource::DataSource(Query& dataSet) : dataSet_(&dataSet) { dataSet_->AttachDataSource(this); }

DataSource::~DataSource() {
  if (dataSet_) dataSet_->DetachDataSource(this);
}

void DataSource::MoveTo(int row) { dataSet_->MoveTo(row); }

int DataSource::FetchMore(int rows) { return dataSet_->FetchMore(rows); }

void DataSource::FetchAll() { dataSet_->FetchAll(); }

int DataSource::Subscribe(DataSourceListener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  // Returns the id just stored and then advances the counter, so the first listener gets 1 and the
  // second gets 2.
  return nextId_++;
}

void DataSource::Unsubscribe(int id) {
  // An unknown or already removed id erases nothing.
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// A listener may unsubscribe while being told, so each announcement walks a copy.
void DataSource::AnnounceListReset() const {
  for (const auto& [id, l] : std::vector(listeners_)) if (l.listReset) l.listReset();
}
void DataSource::AnnounceRowMoved(int row) const {
  for (const auto& [id, l] : std::vector(listeners_)) if (l.rowMoved) l.rowMoved(row);
}
void DataSource::AnnounceRowChanged(int row) const {
  for (const auto& [id, l] : std::vector(listeners_)) if (l.rowChanged) l.rowChanged(row);
}
void DataSource::AnnounceRowsInserted(int first, int last) const {
  for (const auto& [id, l] : std::vector(listeners_)) if (l.rowsInserted) l.rowsInserted(first, last);
}
void DataSource::AnnounceRowsRemoved(int first, int last) const {
  for (const auto& [id, l] : std::vector(listeners_)) if (l.rowsRemoved) l.rowsRemoved(first, last);
}

void DataSource::AnnounceRowsAppended(int first, int last) const {
  for (const auto& [id, l] : std::vector(listeners_)) if (l.rowsAppended) l.rowsAppended(first, last);
}

}  // namespace store
