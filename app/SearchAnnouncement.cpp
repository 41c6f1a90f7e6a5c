// After a search the result list's description says how many terms were found, a screen reader
// is told so wherever the focus is, and the first hit is the current, selected entry.
#include <QListWidget>

#include "app/TForm1.h"
#include "widgets/ScreenReaderNews.h"

namespace app {

void TForm1::AnnounceSearchHits(int hits) {
  const QString outcome = hits == 0 ? QStringLiteral("Ничего не найдено")
                                    : QStringLiteral("Найдено терминов: %1").arg(hits);
  JvListBox1->setAccessibleDescription(outcome + QStringLiteral("; Enter открывает найденную статью"));
  if (hits > 0) {
    JvListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    JvListBox1->scrollToTop();
  }
  if (!searchNews_) searchNews_ = new widgets::ScreenReaderNews(this);
  searchNews_->Tell(outcome);
}

}  // namespace app
