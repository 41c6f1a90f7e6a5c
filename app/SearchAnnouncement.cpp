// After a search the result list's description says how many terms were found, a screen reader
// is told so wherever the focus is, and the first hit is the current, selected entry.
#include <QListWidget>

#include "app/MainWindow.h"
#include "widgets/ScreenReaderNews.h"

namespace app {

void MainWindow::AnnounceSearchHits(int hits) {
  const QString outcome = hits == 0 ? QStringLiteral("Ничего не найдено")
                                    : QStringLiteral("Найдено терминов: %1").arg(hits);
  searchResults_->setAccessibleDescription(outcome + QStringLiteral("; Enter открывает найденную статью"));
  if (hits > 0) {
    searchResults_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    searchResults_->scrollToTop();
  }
  if (!searchNews_) searchNews_ = new widgets::ScreenReaderNews(this);
  searchNews_->Tell(outcome);
}

}  // namespace app
