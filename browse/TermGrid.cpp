#include "browse/TermGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "browse/TermGridModel.h"
#include "platform/Guarded.h"
#include "store/Query.h"
#include "widgets/CutOffToolTips.h"

namespace browse {

TermGrid::TermGrid(store::DataSource& source, QWidget* parent)
    : QTableView(parent), model_(new TermGridModel(source, this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  setColumnWidth(TermGridModel::kTermColumn, kTermWidth);
  setColumnWidth(TermGridModel::kOriginColumn, kOriginWidth);

  // The tooltip background, and a selection that stays as bright when the grid loses focus.
  QPalette colours = palette();
  colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  setPalette(colours);

  new widgets::CutOffToolTips(*this);
  setAccessibleName(QStringLiteral("Список терминов"));
  setAccessibleDescription(QStringLiteral("Термины выбранной категории; Enter открывает карточку статьи"));

  // The thumb dragged (or wheeled) to the bottom while rows still arrive: the list's end is wanted
  // now. Only the person's own moves: a list that shrinks under the thumb (a second jump drops
  // the rows the first fetched) leaves it at the bottom too, and wants nothing fetched.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, platform::Guard([this] {
    QScrollBar& bar = *verticalScrollBar();
    if (bar.sliderPosition() != bar.maximum() || !model_->DataSet().Fetching()) return;
    FetchListEnd();
    // The thumb stays at the bottom of the list grown under it.
    updateGeometries();
    bar.setSliderPosition(bar.maximum());
  }));
  connect(model_, &TermGridModel::CurrentRowMoved, this, platform::Guard(this, &TermGrid::FollowQuery));
  connect(model_, &TermGridModel::ListReset, this, platform::Guard(this, &TermGrid::ListReset));
  ListReset();
}

int TermGrid::CurrentRow() const { return model_->rowCount() > 0 ? model_->DataSet().RecNo() : -1; }

void TermGrid::FollowQuery(int row) {
  following_ = true;
  if (row < 0) {
    selectionModel()->clear();
  } else {
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(model_->index(row, column));
    scrollTo(currentIndex());
  }
  following_ = false;
}

void TermGrid::ListReset() {
  FollowQuery(model_->rowCount() > 0 ? model_->DataSet().RecNo() : -1);
  scrollToTop();
  // The first screen of a new list is painted before the rest of its rows are fetched.
  if (isVisible()) model_->HoldFetchingForPaint();
}

void TermGrid::showEvent(QShowEvent* event) {
  platform::Guarded([&] {
    QTableView::showEvent(event);
    // At start the list is made before the window shows: its first screen goes first there too.
    model_->HoldFetchingForPaint();
  });
}

void TermGrid::paintEvent(QPaintEvent* event) {
  platform::Guarded([&] {
    QTableView::paintEvent(event);
    model_->ResumeFetching();
  });
}

void TermGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  platform::Guarded([&] {
    // The table tells a screen reader that a moved row has the focus; a move made from a card
    // (a "См." reference) must leave the reader in the card.
    if (hasFocus())
      QTableView::currentChanged(current, previous);
    else
      QAbstractItemView::currentChanged(current, previous);
    if (following_ || model_->Restructuring() || !current.isValid()) return;
    if (current.row() != model_->DataSet().RecNo()) model_->MoveTo(current.row());
  });
}

// On an error the cursor stays where it is.
QModelIndex TermGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  return platform::Guarded([&] {
    // Whole rows are selected, so Home and End go to the first and the last row.
    if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
    // The last row of the whole list, not of the rows arrived so far.
    if (action == MoveEnd) FetchListEnd();
    return QTableView::moveCursor(action, modifiers);
  });
}

void TermGrid::FetchListEnd() {
  if (!model_->DataSet().Fetching()) return;
  if (fetchListEnd_)
    fetchListEnd_();
  else
    model_->FetchAll();
}

void TermGrid::keyPressEvent(QKeyEvent* event) {
  platform::Guarded([&] { PressKey(event); });
}

void TermGrid::PressKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Delete) {
    if (modifiers == Qt::ControlModifier && model_->rowCount() > 0) emit DeleteRequested();
    event->accept();
    return;
  }
  // Enter opens the row as a double click does.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    if (model_->rowCount() > 0) emit DblClick();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TermGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  platform::Guarded([&] {
    QTableView::mouseDoubleClickEvent(event);
    if (model_->rowCount() > 0) emit DblClick();
  });
}

}  // namespace browse
