// With every bar of the left column open, the reader's two bars included, and twenty categories,
// nothing covers a control and every control can be scrolled into view.
#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include <string>
#include <vector>

#include "browse/ReaderBars.h"
#include "desk/ReaderData.h"
#include "tests/support/MainWindowFixture.h"
#include "widgets/CollapsibleBarHeader.h"
#include "widgets/CollapsibleBarItem.h"

namespace app_tests {
namespace {

// The whole widget in screen coordinates, clipped or not; used for the scroll bars and for the
// viewport checks, where a widget must lie entirely inside.
QRect GlobalRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// The part of a control that is on screen: an item scrolled out of its list's view is not there.
QRect ShownRect(const QWidget* widget) {
  // visibleRegion is in the widget's own coordinates, so its top-left is mapped to the screen; an
  // item scrolled wholly out gives an empty rectangle, which intersects nothing and so never
  // counts as covered.
  const QRect shown = widget->visibleRegion().boundingRect();
  return QRect(widget->mapToGlobal(shown.topLeft()), shown.size());
}

TEST_F(MainWindowTest, EveryBarOpenWithTwentyCategoriesCoversNoControl) {
  std::vector<std::string> lines;
  // Twenty sections, keys 0 to 19, and thirty terms all in section 0.
  for (int section = 0; section < 20; ++section)
    lines.push_back(SectionLine(section, "Категория номер " + std::to_string(section + 1)));
  for (int key = 1; key <= 30; ++key) lines.push_back(Term(key, "Термин " + std::to_string(key), 0));
  app::MainWindow& form = Start(lines);
  // Each of the thirty terms is both recorded as shown and made a favourite, so both reader lists
  // hold thirty entries.
  for (int key = 1; key <= 30; ++key) {
    form.Reader().RecordShown(key, "t" + std::to_string(key), key);
    form.Reader().SetFavourite(key, "t" + std::to_string(key), true);
  }
  browse::ReaderBars& bars = form.ReaderBars();
  for (widgets::CollapsibleBar* bar : {searchBar(), actionsBar(), bars.HistoryBar(), bars.FavouritesBar()})
    bar->SetCollapsed(false);
  // Three rounds let nested layouts settle after four bars open at once; the geometry below is
  // read only after them.
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
  QScrollArea* column = nullptr;
  // Climbs from the history list to the ancestor whose parent is the window itself; that ancestor,
  // if a QScrollArea, is the left column.
  for (QWidget* up = bars.HistoryList()->parentWidget(); up && !column; up = up->parentWidget())
    if (up->parentWidget() == &form) column = qobject_cast<QScrollArea*>(up);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->geometry(), QRect(0, 105, 253, 567));

  std::vector<QWidget*> controls{searchField(), searchButton(), searchResults(), bars.HistoryList(), bars.FavouritesList()};
  for (auto* header : column->findChildren<widgets::CollapsibleBarHeader*>()) controls.push_back(header);
  for (auto* item : column->findChildren<widgets::CollapsibleBarItem*>()) controls.push_back(item);
  // Only visible vertical bars count, the column's own and each list's; a control that contains
  // the bar, such as a list with its own scroll bar, is skipped.
  for (const QScrollBar* bar : column->findChildren<QScrollBar*>()) {
    if (!bar->isVisible() || bar->orientation() != Qt::Vertical) continue;
    for (const QWidget* control : controls) {
      if (!control->isVisible() || control->isAncestorOf(bar)) continue;
      EXPECT_FALSE(ShownRect(control).intersects(GlobalRect(bar)))
          << control->metaObject()->className() << " " << control->objectName().toStdString() << " under a scroll bar";
    }
  }
  for (QListWidget* list : {bars.HistoryList(), bars.FavouritesList()}) {
    EXPECT_EQ(list->height(), browse::ReaderBars::kListHeight) << "a fixed height";
    EXPECT_TRUE(list->verticalScrollBar()->isVisible()) << "thirty entries scroll in their own list";
  }
  // The last control of the column, the favourites' import, comes into view.
  widgets::CollapsibleBarItem& import = bars.FavouritesBar()->Item(1);
  // processEvents lets the scroll take effect before the geometry is read; the history list is
  // then scrolled back to, so the column scrolls both ways.
  column->ensureWidgetVisible(&import);
  QCoreApplication::processEvents();
  EXPECT_TRUE(GlobalRect(column->viewport()).contains(GlobalRect(&import)));
  column->ensureWidgetVisible(bars.HistoryList());
  QCoreApplication::processEvents();
  EXPECT_TRUE(GlobalRect(column->viewport()).contains(GlobalRect(bars.HistoryList())));
}

}  // namespace
}  // namespace app_tests
