// After a search the result list's description says how many terms were found, so that a screen
// reader can tell, and its first hit is the current, selected entry.
#include <QAccessible>
#include <QListWidget>

#include "app/TForm1.h"

namespace app {

void TForm1::AnnounceSearchHits(int hits) {
  const QString outcome = hits == 0 ? QStringLiteral("Ничего не найдено")
                                    : QStringLiteral("Найдено терминов: %1").arg(hits);
  JvListBox1->setAccessibleDescription(outcome + QStringLiteral("; Enter открывает найденную статью"));
  if (hits > 0) {
    JvListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    JvListBox1->scrollToTop();
  }
  if (QAccessible::isActive()) {
    // The focus stays in the search field; the list's description carries the outcome.
    QAccessibleEvent event(JvListBox1, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace app
