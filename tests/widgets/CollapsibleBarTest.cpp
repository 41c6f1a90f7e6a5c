/*
 * Tests the collapsible bar from outside. Items keep their caption, tag and hint and report their
 * index when clicked, and out-of-range indices throw std::out_of_range. Header clicks fold and
 * unfold the body, action items follow their action, and captions paint in the bar colours. A
 * second group puts bars into fixed-height columns. It checks that a scrolling item list takes
 * only the room it needs, and that only an open bar with a growing body takes the spare height.
 * ClickHeader drives the header with real mouse events, so the header's own press and release
 * handling is exercised.
 */
#include "widgets/CollapsibleBar.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "widgets/BarColours.h"
#include "widgets/CollapsibleBarHeader.h"
#include "widgets/CollapsibleBarItem.h"
#include "widgets/CollapsibleBarItemArea.h"

namespace {

using widgets::CollapsibleBar;

// Sends a left-button press, then a release, at (10, 10) of the bar's CollapsibleBarHeader child.
// ASSERT_NE returns only from this helper, so a missing header fails the test while the caller
// goes on.
void ClickHeader(CollapsibleBar& bar) {
  auto* header = bar.findChild<widgets::CollapsibleBarHeader*>();
  ASSERT_NE(header, nullptr);
  const QPointF at(10, 10);
  QMouseEvent press(QEvent::MouseButtonPress, at, header->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, at, header->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(header, &press);
  QApplication::sendEvent(header, &release);
}

TEST(CollapsibleBar, ItemsCarryCaptionTagAndHintAndReportTheirIndexWhenClicked) {
  CollapsibleBar bar("Категории терминов");
  bar.AddItem("Общие термины", 0);
  bar.AddItem("Кардиология", 1, "Сердце и сосуды");
  std::vector<int> clicks;
  QObject::connect(&bar, &CollapsibleBar::ItemClicked, [&](int index) { clicks.push_back(index); });
  // The signal carries the item's position in the list.
  bar.Item(1).click();
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_EQ(bar.Item(1).text(), "Кардиология");
  EXPECT_EQ(bar.Item(1).Tag(), 1);
  EXPECT_EQ(bar.Item(1).Hint(), "Сердце и сосуды");

  bar.ClearItems();
  EXPECT_EQ(bar.ItemCount(), 0);
  // After ClearItems the next item takes index 0 again, so its click reports 0 even though the
  // earlier list held two items.
  bar.AddItem("Неврология", 0);
  bar.Item(0).click();
  EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
}

TEST(CollapsibleBar, AnItemThatIsNotThereIsAnOutOfBoundsError) {
  CollapsibleBar bar("Действия");
  bar.AddItem("Выход", 7);
  try {
    bar.Item(5);
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (5)");
  }
  // Negative indices are rejected as well, not only those past the end.
  EXPECT_THROW(bar.Item(-1), std::out_of_range);
}

TEST(CollapsibleBar, HeaderClicksFoldAndUnfoldTheBodyAndAnnounceItFirst) {
  CollapsibleBar bar("Поиск");
  auto* body = new QLabel("body");
  bar.SetBody(body);
  bar.show();
  std::vector<bool> changes;
  // The handler runs before the state changes: while collapsing is true, Collapsed() still returns
  // false.
  QObject::connect(&bar, &CollapsibleBar::CollapsedChange, [&](bool collapsing) {
    EXPECT_NE(bar.Collapsed(), collapsing) << "announced after the change";
    changes.push_back(collapsing);
  });

  // A new bar starts open, so the first click collapses it; the body is hidden.
  ClickHeader(bar);
  EXPECT_TRUE(bar.Collapsed());
  EXPECT_FALSE(body->isVisible());
  ClickHeader(bar);
  EXPECT_FALSE(bar.Collapsed());
  EXPECT_TRUE(body->isVisible());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(CollapsibleBar, ABarThatCannotCollapseStaysOpen) {
  CollapsibleBar bar("Общие термины");
  // Collapsing first and then turning collapsibility off reopens the bar; afterwards neither a
  // header click nor SetCollapsed(true) closes it.
  bar.SetCollapsed(true);
  bar.SetCollapsible(false);
  EXPECT_FALSE(bar.Collapsed());
  ClickHeader(bar);
  bar.SetCollapsed(true);
  EXPECT_FALSE(bar.Collapsed());
}

TEST(CollapsibleBar, ActionItemsFollowTheActionAndTriggerIt) {
  CollapsibleBar bar("Действия");
  QAction send("Послать изменения производителю");
  send.setToolTip("Послать изменения производителю");
  send.setEnabled(false);
  int triggered = 0;
  QObject::connect(&send, &QAction::triggered, [&] { ++triggered; });
  // The item starts with the action's text, tool tip and enabled state, then follows later changes
  // to them.
  bar.AddActionItem(&send);
  EXPECT_FALSE(bar.Item(0).isEnabled());
  EXPECT_EQ(bar.Item(0).Hint(), "Послать изменения производителю");
  send.setEnabled(true);
  send.setText("Отправить");
  EXPECT_TRUE(bar.Item(0).isEnabled());
  EXPECT_EQ(bar.Item(0).text(), "Отправить");
  // A click on the item triggers the action exactly once.
  bar.Item(0).click();
  EXPECT_EQ(triggered, 1);
}

TEST(CollapsibleBar, HeaderCaptionIsPaintedInOrangeAndItemsInNavy) {
  CollapsibleBar bar("Категории терминов");
  bar.AddItem("Общие термины", 0);
  // The bar is sized and shown so that grab() renders the header and the item at a real size.
  bar.resize(253, 80);
  bar.show();
  const QImage picture = bar.grab().toImage();
  int orange = 0;
  int navy = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor colour = picture.pixelColor(x, y);
      // Only pixels of exactly the two colours are counted, so each check asks for more than five,
      // not a share of the picture.
      if (colour == widgets::bar_colours::kCaption) ++orange;
      if (colour == widgets::bar_colours::kItem) ++navy;
    }
  EXPECT_GT(orange, 5);
  EXPECT_GT(navy, 5);
}

}  // namespace

namespace {

// A column of fixed height: the bar whose items scroll, a fixed widget below it, spare room last.
struct Column {
  // The host is fixed at 240 by `height` with no margins, so the bar, the 150-pixel label and the
  // stretch share exactly that height. ScrollItemsWhenShort runs before any item is added.
  explicit Column(int height) {
    host.setFixedSize(240, height);
    auto* stack = new QVBoxLayout(&host);
    stack->setContentsMargins(0, 0, 0, 0);
    bar = new CollapsibleBar("Категории терминов");
    bar->ScrollItemsWhenShort();
    below = new QLabel("Поиск");
    below->setFixedHeight(150);
    stack->addWidget(bar);
    stack->addWidget(below);
    stack->addStretch();
  }
  void AddItems(int count) {
    // Each caption number and tag is the current count, so after two calls of AddItems(4) the tags
    // run 0 to 7.
    for (int i = 0; i < count; ++i) bar->AddItem(QString("Раздел %1").arg(bar->ItemCount()), bar->ItemCount());
    host.show();
    // New items show up from the event loop, then the layouts follow.
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
  }
  // Only a visible vertical scroll bar among the bar's descendants counts as scrolling.
  bool Scrolls() const {
    for (const QScrollBar* scroll : bar->findChildren<QScrollBar*>())
      if (scroll->isVisible() && scroll->orientation() == Qt::Vertical) return true;
    return false;
  }

  QWidget host;
  CollapsibleBar* bar;
  QLabel* below;
};

// At 600 pixels, four and then eight items fit, and the bar stays within 20 pixels of header plus
// items. At 400 pixels, twenty items must scroll, the label must end inside the column, and at
// least kFewestItemsShown items must still show.
TEST(CollapsibleBar, ScrollingItemsTakeTheRoomThereIsAndNoMore) {
  const int header = CollapsibleBar::kHeaderHeight;
  const int item = widgets::CollapsibleBarItem::kHeight;
  {
    SCOPED_TRACE("room for every item");
    Column column(600);
    column.AddItems(4);
    EXPECT_FALSE(column.Scrolls());
    EXPECT_GE(column.bar->height(), header + 4 * item);
    EXPECT_LE(column.bar->height(), header + 4 * item + 20) << "no empty room below the items";

    // Items added later grow the bar.
    column.AddItems(4);
    EXPECT_FALSE(column.Scrolls());
    EXPECT_GE(column.bar->height(), header + 8 * item);
  }
  {
    SCOPED_TRACE("twenty items in a short column");
    Column column(400);
    column.AddItems(20);
    EXPECT_TRUE(column.Scrolls());
    EXPECT_LE(column.below->geometry().bottom(), 400) << "the widget below stays in the column";
    EXPECT_GE(column.bar->height(), header + widgets::CollapsibleBarItemArea::kFewestItemsShown * item);
    // The items are as wide as the room beside the scroll bar.
    for (const QScrollBar* scroll : column.bar->findChildren<QScrollBar*>()) {
      if (!scroll->isVisible() || scroll->orientation() != Qt::Vertical) continue;
      // The scroll bar's rectangle in global coordinates, comparable with each item's although
      // they have different parents.
      const QRect bar(scroll->mapToGlobal(QPoint(0, 0)), scroll->size());
      for (int i = 0; i < column.bar->ItemCount(); ++i) {
        const widgets::CollapsibleBarItem& shown = column.bar->Item(i);
        EXPECT_FALSE(QRect(shown.mapToGlobal(QPoint(0, 0)), shown.size()).intersects(bar)) << i;
      }
    }
  }
}

// A column of bars on a stretch: collapsed bars stand one under the other however their bodies
// size themselves, and only an open body that can grow takes the spare height.
TEST(CollapsibleBar, CollapsedBarsStandEvenlyAndOnlyAGrowingOpenBodyTakesTheSpareHeight) {
  QWidget window;
  window.resize(260, 600);
  auto* stack = new QVBoxLayout(&window);
  stack->setSpacing(10);
  std::vector<CollapsibleBar*> bars;
  // Two bars get bodies fixed at 120 pixels and the third gets an Expanding body with no fixed
  // height; all three start collapsed, above a stretch.
  for (int fixed : {1, 1, 0}) {
    auto* bar = new CollapsibleBar("Полоса");
    auto* body = new QLabel("тело");
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    if (fixed) body->setFixedHeight(120);
    bar->SetBody(body);
    bar->SetCollapsed(true);
    stack->addWidget(bar);
    bars.push_back(bar);
  }
  stack->addStretch();
  window.show();
  QApplication::processEvents();
  // Collapsed, each bar is exactly its header tall whatever its body's policy, and the bars stand
  // at equal steps.
  for (std::size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(bars[i]->height(), CollapsibleBar::kHeaderHeight) << i;
  EXPECT_EQ(bars[1]->y() - bars[0]->y(), bars[2]->y() - bars[1]->y());

  bars[0]->SetCollapsed(false);
  QApplication::processEvents();
  // The 20 pixels allow for the content margins around the fixed body.
  EXPECT_LE(bars[0]->height(), CollapsibleBar::kHeaderHeight + 120 + 20) << "a fixed body takes no more";
  bars[2]->SetCollapsed(false);
  QApplication::processEvents();
  EXPECT_GT(bars[2]->height(), CollapsibleBar::kHeaderHeight + 100) << "a growing body takes spare height";
}

}  // namespace
