#include "browse/AlphabetJump.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>

#include <string>

#include "browse/TermGridModel.h"
#include "core/Handbook.h"
#include "store/Query.h"

namespace browse {
namespace {

// Holds the widget's painting until the end of the scope, whatever way it ends; the widget then
// repaints once.
class RepaintPause {
 public:
  explicit RepaintPause(QWidget& widget) : widget_(widget), wasEnabled_(widget.updatesEnabled()) {
    widget_.setUpdatesEnabled(false);
  }
  ~RepaintPause() { widget_.setUpdatesEnabled(wasEnabled_); }
  RepaintPause(const RepaintPause&) = delete;
  RepaintPause& operator=(const RepaintPause&) = delete;

 private:
  QWidget& widget_;
  bool wasEnabled_;
};

// Scrolls just enough to show the row (or, with PositionAtTop, puts it at the top); the first
// shown column stands for it, as a hidden one would not scroll at all.
void ShowRow(QAbstractItemView& grid, int row,
             QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible) {
  const QAbstractItemModel* model = grid.model();
  if (!model || row < 0 || row >= model->rowCount()) return;
  for (int column = 0; column < model->columnCount(); ++column) {
    const QModelIndex cell = model->index(row, column);
    if (!grid.visualRect(cell).isEmpty()) {
      grid.scrollTo(cell, hint);
      return;
    }
  }
}

}  // namespace

void JumpToLetter(core::Handbook& handbook, QAbstractItemView& grid, std::optional<char> letter) {
  if (letter) {
    RepaintPause pause(grid);
    int located = -1;
    const auto locate = [&] {
      handbook.MoveToInitial(*letter);
      located = handbook.TermList().RecNo();
      // Clamped to the list's end; rows not fetched yet are fetched that far.
      if (located >= 0) handbook.MoveToRow(located + kRowsShownAfterLetter);
    };
    if (auto* rows = qobject_cast<TermGridModel*>(grid.model()))
      rows->WithRowsAnnouncedTogether(locate);
    else
      locate();
    if (located >= 0) {
      ShowRow(grid, handbook.TermList().RecNo());
      handbook.MoveToRow(located);
      // The rows before a far letter may not have arrived yet: the letter heads the view then,
      // rather than stand under blank rows.
      const bool before = handbook.TermList().RowFetched(located - 1);
      ShowRow(grid, located, before ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtTop);
    }
  }
  grid.setFocus(Qt::OtherFocusReason);
}

}  // namespace browse
