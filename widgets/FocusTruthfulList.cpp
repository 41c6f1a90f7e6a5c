#include "widgets/FocusTruthfulList.h"

#include "platform/Guarded.h"

namespace widgets {

void FocusTruthfulList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  platform::Guarded([&] {
    // Passes a current-row change to QListWidget's handler only while the list has the focus;
    // otherwise the view's base handler runs without the announcement.
    if (hasFocus())
      QListWidget::currentChanged(current, previous);
    else
      QAbstractItemView::currentChanged(current, previous);  // all but the focus announcement
  });
}

}  // namespace widgets
