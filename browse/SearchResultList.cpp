#include "browse/SearchResultList.h"

#include <QListWidget>

#include <string>
#include <utility>

#include "browse/AlphabeticalOrder.h"
#include "platform/QtText.h"
#include "store/Query.h"
#include "text/KorStrUtils.h"

namespace browse {
namespace {

// Keeps its headword as Windows-1251 so that sorting compares without converting.
class SearchHitItem : public QListWidgetItem {
 public:
  SearchHitItem(std::string headword, std::int32_t key)
      : QListWidgetItem(platform::ToQString(headword)), headword_(std::move(headword)) {
    setData(Qt::UserRole, key);
  }

  bool operator<(const QListWidgetItem& other) const override {
    if (const auto* hit = dynamic_cast<const SearchHitItem*>(&other))
      return AlphabeticallyBefore(headword_, hit->headword_);
    return QListWidgetItem::operator<(other);
  }

 private:
  std::string headword_;
};

}  // namespace

int ListSearchHits(store::Query& hits, QListWidget& list) {
  std::vector<search::SubstringHit> rows;
  rows.reserve(static_cast<std::size_t>(hits.RecordCount()));
  for (hits.First(); !hits.Eof(); hits.Next())
    rows.push_back({hits.FieldByName("EUPH_UID").AsInteger(), 0, std::string(hits.FieldByName("EUPHEMIZM").AsView())});
  hits.First();
  return ListSearchHits(rows, list);
}

int ListSearchHits(const std::vector<search::SubstringHit>& hits, QListWidget& list) {
  list.clear();
  // One sort at the end instead of a sorted insertion per entry.
  const bool keepsSorted = list.isSortingEnabled();
  list.setSortingEnabled(false);
  // The hits mostly come in headword order already: then sorting (a tenth of filling the list
  // with 30,000 hits) is skipped.
  bool inOrder = true;
  std::string previous;
  for (const search::SubstringHit& hit : hits) {
    std::string headword = text::TrimTrailingBlanks(hit.headword);
    if (inOrder && &hit != &hits.front() && AlphabeticallyBefore(headword, previous)) inOrder = false;
    if (inOrder) previous = headword;
    list.addItem(new SearchHitItem(std::move(headword), hit.key));
  }
  if (!inOrder) list.sortItems(Qt::AscendingOrder);
  list.setSortingEnabled(keepsSorted);
  return static_cast<int>(hits.size());
}

std::optional<std::int32_t> SelectedTermKey(const QListWidget& list) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return selected.front()->data(Qt::UserRole).toInt();
}

}  // namespace browse
