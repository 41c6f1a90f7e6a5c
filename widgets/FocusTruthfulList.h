#pragma once
// A list widget that tells a screen reader its current entry has the focus only while the list
// has it. The plain list announces the entry whenever the current row changes, so a list filled
// by a search took the reader's attention away from the field that still gets the keys.
#include <QListWidget>

namespace widgets {

class FocusTruthfulList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

}  // namespace widgets
