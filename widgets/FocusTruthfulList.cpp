#include "widgets/FocusTruthfulList.h"

namespace widgets {

void FocusTruthfulList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (hasFocus())
    QListWidget::currentChanged(current, previous);
  else
    QAbstractItemView::currentChanged(current, previous);  // all but the focus announcement
}

}  // namespace widgets
