// The main window's frame, bars, commands and grid, and the splash.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include "app/SplashWindow.h"
#include "browse/AlphabetStrip.h"
#include "browse/TermGrid.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Ansi.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarHeader.h"
#include "widgets/CollapsibleBarItem.h"
#include "widgets/KorSpeedButton.h"

namespace app_tests {
namespace {

using testing_support::ansi;

// Equal minimum and maximum sizes make the window fixed; only the close button and system menu
// hints may be set.
TEST_F(MainWindowTest, AFixedWindowWithOnlyTheCloseButton) {
  app::MainWindow& form = Start({});
  EXPECT_EQ(form.windowTitle(), "Корванд - медицинский справочник");
  EXPECT_EQ(form.size(), QSize(842, 672));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

  // The banner spans the full 842 px width, 105 px high at the top, and shows a pointing-hand
  // cursor.
  EXPECT_EQ(banner()->geometry(), QRect(0, 0, 842, 105));
  EXPECT_EQ(banner()->pixmap().size(), QSize(842, 105));
  EXPECT_EQ(banner()->cursor().shape(), Qt::PointingHandCursor);
}

// Mapped into window coordinates, the category bar must lie within x 0..253 and below the 105 px
// banner.
TEST_F(MainWindowTest, TheLeftColumnHoldsTheBarsWithTheirHeadersAndStates) {
  app::MainWindow& form = Start({});
  const QRect column(categoryBar()->mapTo(&form, QPoint(0, 0)), categoryBar()->size());
  EXPECT_GE(column.left(), 0);
  EXPECT_LE(column.right(), 253);
  EXPECT_GE(column.top(), 105);

  // The tools bar shares the actions bar's caption but stays hidden; its five items must have no
  // text.
  const struct {
    widgets::CollapsibleBar* bar;
    const char* caption;
    bool collapsed;
    bool visible;
  } bars[] = {{categoryBar(), "Категории терминов", false, true},
              {searchBar(), "Поиск", true, true},
              {actionsBar(), "Действия", true, true},
              {toolsBar(), "Действия", false, false}};
  for (const auto& row : bars) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(row.bar->Caption(), QString::fromUtf8(row.caption));
    EXPECT_EQ(row.bar->Collapsed(), row.collapsed);
    EXPECT_EQ(row.bar->isVisible(), row.visible);
    EXPECT_FALSE(row.bar->Icon().isNull());
  }
  ASSERT_EQ(toolsBar()->ItemCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(toolsBar()->Item(i).text().isEmpty());

  // The search bar is expanded before its contents are measured. The button's left edge must equal
  // the field's right edge, so the button sits right after the field.
  searchBar()->SetCollapsed(false);
  EXPECT_EQ(searchResults()->height(), 124);
  EXPECT_TRUE(searchResults()->isSortingEnabled());
  EXPECT_EQ(searchField()->width(), 212);
  EXPECT_EQ(searchButton()->size(), QSize(22, 22));
  EXPECT_EQ(searchButton()->mapTo(&form, QPoint(0, 0)).x(),
            searchField()->mapTo(&form, QPoint(searchField()->width(), 0)).x());
}

// The left column with many categories and every bar open: no scroll bar lies over a control,
// and the search field can be brought into view.
TEST_F(MainWindowTest, ManyCategoriesCoverNoControlAndLeaveTheSearchFieldReachable) {
  // Twenty categories, more than the left column can show at once.
  std::vector<std::string> lines;
  for (int section = 0; section < 20; ++section)
    lines.push_back(SectionLine(section, "Категория номер " + std::to_string(section + 1)));
  app::MainWindow& form = Start(lines);
  auto* categories = form.findChild<widgets::CollapsibleBar*>(QStringLiteral("JvXPBarCathegory"));
  auto* search = form.findChild<widgets::CollapsibleBar*>(QStringLiteral("JvXPBarSearch"));
  auto* actions = form.findChild<widgets::CollapsibleBar*>(QStringLiteral("JvXPBar1"));
  auto* field = form.findChild<QLineEdit*>(QStringLiteral("JvEdit1"));
  auto* button = form.findChild<widgets::KorSpeedButton*>(QStringLiteral("KorSpeedButton1"));
  ASSERT_TRUE(categories && search && actions && field && button);
  ASSERT_EQ(categories->ItemCount(), 20);
  search->SetCollapsed(false);
  actions->SetCollapsed(false);
  // The bars and the category list settle over a few layout passes, as in the event loop.
  for (int round = 0; round < 6; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }

  // Climbs from the field to the ancestor whose parent is the window, which must be a QScrollArea.
  // Its geometry 0,105,253,567 ends at y 672, the window's full height.
  QScrollArea* column = nullptr;
  for (QWidget* up = field->parentWidget(); up && !column; up = up->parentWidget())
    if (up->parentWidget() == &form) column = qobject_cast<QScrollArea*>(up);
  ASSERT_NE(column, nullptr) << "the left column scrolls";
  EXPECT_EQ(column->geometry(), QRect(0, 105, 253, 567));
  EXPECT_EQ(form.size(), QSize(842, 672));

  // Global rectangles let widgets with different parents be compared directly.
  const auto globalRect = [](const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };
  std::vector<const QWidget*> controls{field, button, searchResults()};
  for (const auto* header : column->findChildren<widgets::CollapsibleBarHeader*>()) controls.push_back(header);
  for (const auto* item : column->findChildren<widgets::CollapsibleBarItem*>()) controls.push_back(item);
  int scrollBarsSeen = 0;
  // Checks only visible vertical bars, skipping the result list's own. No visible control may
  // overlap any of them.
  for (const QScrollBar* bar : column->findChildren<QScrollBar*>()) {
    // The result list's own bar belongs to that control.
    if (!bar->isVisible() || bar->orientation() != Qt::Vertical || searchResults()->isAncestorOf(bar)) continue;
    ++scrollBarsSeen;
    for (const QWidget* control : controls) {
      if (!control->isVisible()) continue;
      EXPECT_FALSE(globalRect(control).intersects(globalRect(bar)))
          << control->metaObject()->className() << " " << control->objectName().toStdString() << " under a scroll bar";
    }
  }
  EXPECT_GE(scrollBarsSeen, 1) << "twenty categories do not fit without scrolling";

  // After scrolling to the field, both the field and its button must lie inside the column's
  // viewport, and the field keeps its 212 px width.
  column->ensureWidgetVisible(field);
  QCoreApplication::processEvents();
  const QRect viewport = globalRect(column->viewport());
  EXPECT_TRUE(viewport.contains(globalRect(field))) << "the search field lies in view";
  EXPECT_TRUE(viewport.contains(globalRect(button))) << "so does the search button";
  EXPECT_EQ(field->width(), 212);

  // Every category can be brought into view as well.
  widgets::CollapsibleBarItem& last = categories->Item(19);
  // The nearest scroll area above the last category may be an inner one. If it is, the column also
  // scrolls that area into view, and the item must then show in both viewports.
  QScrollArea* itemsScroll = nullptr;
  for (QWidget* up = last.parentWidget(); up && !itemsScroll; up = up->parentWidget())
    itemsScroll = qobject_cast<QScrollArea*>(up);
  ASSERT_NE(itemsScroll, nullptr);
  itemsScroll->ensureWidgetVisible(&last);
  if (itemsScroll != column) column->ensureWidgetVisible(itemsScroll);
  QCoreApplication::processEvents();
  EXPECT_TRUE(globalRect(itemsScroll->viewport()).contains(globalRect(&last)));
  EXPECT_TRUE(viewport.intersects(globalRect(&last)));
}

// Two commands have empty hints. The grid's menu must hold exactly the add and edit actions, in
// that order.
TEST_F(MainWindowTest, TheActionsBarListsEveryCommandWithItsHint) {
  Start({});
  const struct {
    const char* caption;
    const char* hint;
  } commands[] = {{"Добавить статью", "Добавить статью"},
                  {"Редактировать статью", "Редактировать статью"},
                  {"Послать изменения производителю", "Послать изменения производителю"},
                  {"Показать сведения о программе", ""},
                  {"Другие программные продукты", ""},
                  {"Корванд в интернете", "Корванд в интернете"},
                  {"Форум Корванда", "Форум Корванда"},
                  {"Выход", "Выход"}};
  ASSERT_EQ(actionsBar()->ItemCount(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actionsBar()->Item(i).text(), QString::fromUtf8(commands[i].caption));
    EXPECT_EQ(actionsBar()->Item(i).Hint(), QString::fromUtf8(commands[i].hint));
  }
  EXPECT_EQ(gridMenu()->actions(), (QList<QAction*>{addArticleAction(), editArticleAction()}));
}

// The header shows the first category. The grid's top edge must equal the strip's bottom edge
// (strip y + 25), so nothing lies between them.
TEST_F(MainWindowTest, TheListBarHoldsTheStripBandAndTheGrid) {
  app::MainWindow& form = Start({});
  EXPECT_FALSE(listBar()->Collapsible());
  EXPECT_EQ(Header(), ansi("Общие термины"));
  EXPECT_EQ(alphabetStrip()->height(), 25);
  EXPECT_GE(listBar()->mapTo(&form, QPoint(0, 0)).x(), 253);
  EXPECT_EQ(termGrid()->columnWidth(0), 250);
  EXPECT_EQ(termGrid()->columnWidth(1), 305);
  EXPECT_GT(termGrid()->height(), 400);
  EXPECT_EQ(termGrid()->mapTo(&form, QPoint(0, 0)).y(), alphabetStrip()->mapTo(&form, QPoint(0, 25)).y());
}

// Created with new and never deleted by the test: WA_DeleteOnClose hands it to Qt for deletion
// when close() is called.
TEST(Splash, AFramelessPictureAboveOtherWindowsThatFreesItselfWhenClosed) {
  auto* splash = new app::SplashWindow;
  EXPECT_EQ(splash->size(), QSize(402, 294));
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(splash->testAttribute(Qt::WA_DeleteOnClose));
  auto* picture = splash->findChild<QLabel*>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixmap().size(), QSize(402, 294));
  splash->close();
}

}  // namespace
}  // namespace app_tests
