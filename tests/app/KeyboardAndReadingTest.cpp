// What a reader does without a mouse or with a screen reader: Enter on a row or a hit, Ctrl+F, the
// whole text of a cut-off cell, the names a screen reader announces; and the keys and clicks the
// window had before, each still doing what it did.
#include <QAccessible>
#include <QClipboard>
#include <QTextBrowser>
#include <QWheelEvent>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMetaEnum>
#include <QToolButton>
#include <QToolTip>

#include <cstdio>
#include <functional>
#include <set>

#include "cards/CardZoom.h"
#include "cards/CardWindow.h"
#include "tests/app/SearchWindowFixture.h"
#include "tests/support/Ansi.h"
#include "widgets/CollapsibleBarItem.h"

// Offers a key to the shortcuts as the window system does before the focused widget sees it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace app_tests {
namespace {

using testing_support::ansi;

// Term 1's origin, long enough that the origin cell cuts it off; the tooltip test expects exactly
// this text back, and the card test expects the article to start with this term's headword.
const std::string kLongOrigin =
    "лат. situs – расположение + inversus – перевёрнутый, обращённый; зеркальное расположение органов";

// Adds the handbook the reading tests share, a keyboard press and a tooltip probe to the search
// window fixture.
class KeyboardAndReadingTest : public SearchWindowTest {
 protected:
  // Two categories and three terms, with keys 1 and 2 in the first category and key 3 in the
  // second. The tests rely on grid row 0 opening key 1 and row 1 opening key 2, and on "греч"
  // matching only keys 2 and 3 through their origins.
  app::MainWindow& StartOnHandbook() {
    return StartSearching({SectionLine(0, "Общие термины"), SectionLine(1, "Кардиология"),
                           Term(1, "Situs inversus", 0, kLongOrigin), Term(2, "Агония", 0, "греч. agonia"),
                           Term(3, "Аорта", 1, "греч. aorte")});
  }

  // A key as the keyboard delivers it: to the focused control.
  static void Press(QWidget& focused, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Focus is set before the key is sent so the widget is in the state a real keypress finds it
    // in. sendEvent delivers synchronously, so the caller can check the result on the next line.
    focused.setFocus();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&focused, &press);
  }

  // The tooltip a view shows when the mouse rests on a cell; empty when none shows.
  QString ToolTipOver(QAbstractItemView& view, const QModelIndex& index) {
    // A tooltip fades out a moment after it is told to hide.
    QToolTip::hideText();
    // Waits at most 2000 ms, running events in 20 ms slices, so a tooltip left over from the
    // previous probe is not read as this one's answer.
    QElapsedTimer waited;
    waited.start();
    while (QToolTip::isVisible() && waited.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The event carries the cell's centre in viewport coordinates together with its global
    // position. It goes to the viewport, where an item view handles its tooltip events.
    const QPoint at = view.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    // If no tooltip became visible, the probe returns an empty string, which the tests read as "no
    // tooltip".
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
};

// Return opens row 1 (key 2), and keypad Enter, which carries KeypadModifier, opens row 0 (key 1).
TEST_F(KeyboardAndReadingTest, EnterOnARowOpensItsCardAsADoubleClickDoes) {
  StartOnHandbook();
  termGrid()->selectRow(1);
  Press(*termGrid(), Qt::Key_Return);
  EXPECT_EQ(CardKey(), 2);

  // The first card is closed so the second Enter is judged on a card of its own.
  form_->CurrentCard()->close();
  termGrid()->selectRow(0);
  Press(*termGrid(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(CardKey(), 1);
}

// Start leaves the search bar collapsed, as at launch, so focus has to settle on the term grid
// without help.
TEST_F(KeyboardAndReadingTest, TheWindowOpensWithTheKeysInTheTermList) {
  // As the program starts: the search bar collapsed.
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), Term(1, "Агония", 0, ""), Term(2, "Аорта", 0, "")});
  form.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), termGrid());

  // Down goes to whatever holds focus; moving the current row from 0 to 1 shows the keys really
  // reach the list.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &down);
  EXPECT_EQ(termGrid()->currentIndex().row(), 1);
}

// A category with no terms: Return has no row to open and must not produce a card.
TEST_F(KeyboardAndReadingTest, EnterOnAnEmptyListOpensNothing) {
  StartSearching({SectionLine(0, "Общие термины")});
  Press(*termGrid(), Qt::Key_Return);
  EXPECT_EQ(form_->CurrentCard(), nullptr);
}

// A second Ctrl+F while the bar is already open must keep it open and return focus to the field,
// not collapse it again.
TEST_F(KeyboardAndReadingTest, CtrlFOpensTheSearchBarAndGoesToItsField) {
  StartOnHandbook();
  searchBar()->SetCollapsed(true);
  Press(*termGrid(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(searchBar()->Collapsed());
  EXPECT_EQ(QApplication::focusWidget(), searchField());

  Press(*termGrid(), Qt::Key_F, Qt::ControlModifier);  // already open: the field again
  EXPECT_FALSE(searchBar()->Collapsed());
  EXPECT_EQ(QApplication::focusWidget(), searchField());
}

// The two "греч" hits are keys 2 and 3. Each hit keeps its term key in Qt::UserRole, so the row of
// key 3 is found by that key, since the list sorts its entries.
TEST_F(KeyboardAndReadingTest, EnterOnAHitOpensItInItsCategory) {
  StartOnHandbook();
  Search("греч");
  ASSERT_EQ(searchResults()->count(), 2);
  int aorta = -1;
  for (int row = 0; row < searchResults()->count(); ++row)
    if (searchResults()->item(row)->data(Qt::UserRole).toInt() == 3) aorta = row;
  ASSERT_GE(aorta, 0);
  // Reached by Tab, the list has a current entry that is not selected.
  searchResults()->clearSelection();
  // NoUpdate makes the row current without selecting it, as Tab leaves it. Enter must act on that
  // current entry and switch to Aorta's category, 1.
  searchResults()->setCurrentRow(aorta, QItemSelectionModel::NoUpdate);
  Press(*searchResults(), Qt::Key_Return);
  EXPECT_EQ(CardKey(), 3);
  EXPECT_EQ(handbook_.CurrentSection(), 1);
}

// Cell (0,1) is the long origin and must show whole; (1,1) "греч. agonia" and the headword (1,0)
// fit, so they show no tooltip.
TEST_F(KeyboardAndReadingTest, ACellThatCutsItsTextOffShowsItWhole) {
  StartOnHandbook();
  QAbstractItemView& grid = *termGrid();
  const QAbstractItemModel& model = *grid.model();
  EXPECT_EQ(ToolTipOver(grid, model.index(0, 1)), QString::fromUtf8(kLongOrigin.c_str()));
  EXPECT_EQ(ToolTipOver(grid, model.index(1, 1)), QString()) << "a text that fits shows no tooltip";
  EXPECT_EQ(ToolTipOver(grid, model.index(1, 0)), QString());

  Search("греч");
  ASSERT_EQ(searchResults()->count(), 2);
  // One hit's text is widened to 80 'W's so it overflows. Sorting may move it, so its row is read
  // back, and 1 - longRow is the other of the two hits.
  QListWidgetItem* longHit = searchResults()->item(0);
  longHit->setText(QString(80, QLatin1Char('W')));
  const int longRow = searchResults()->row(longHit);  // the list keeps itself sorted
  const QAbstractItemModel& hits = *searchResults()->model();
  EXPECT_EQ(ToolTipOver(*searchResults(), hits.index(longRow, 0)), QString(80, QLatin1Char('W')));
  EXPECT_EQ(ToolTipOver(*searchResults(), hits.index(1 - longRow, 0)), QString());
}

// Every control a reader reaches, by the name a screen reader announces; a name-less one is listed.
// With KORVAND_ACCESSIBILITY_DUMP set the tree is printed as a screen reader walks it.
std::vector<QString> Unnamed(QAccessibleInterface* node, std::set<QString>& names, int depth = 0) {
  // The roles a screen reader announces to the reader; only nodes with these roles must carry a
  // name.
  static const std::set<QAccessible::Role> announced{
      QAccessible::PushButton, QAccessible::CheckBox, QAccessible::EditableText, QAccessible::List,
      QAccessible::ListItem,   QAccessible::Table,    QAccessible::Cell,         QAccessible::ColumnHeader,
      QAccessible::ButtonMenu, QAccessible::ToolBar};
  std::vector<QString> unnamed;
  // A null or invisible node is skipped together with its whole subtree, since a screen reader
  // does not reach it.
  if (!node || node->state().invisible) return unnamed;
  const QString name = node->text(QAccessible::Name);
  // Names from the whole tree collect in the caller's set, which the test then searches for
  // expected captions.
  if (!name.isEmpty()) names.insert(name);
  // The dump indents each node by two spaces per level and prints its role key, its name and its
  // description.
  if (qEnvironmentVariableIsSet("KORVAND_ACCESSIBILITY_DUMP"))
    std::printf("%*s%s \"%s\" %s\n", depth * 2, "", QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role()),
                name.toUtf8().constData(), node->text(QAccessible::Description).toUtf8().constData());
  // A missing name is reported as the role in hex plus the object name, so a failure points at the
  // widget; a node without an object gives an empty name.
  if (announced.count(node->role()) && name.isEmpty())
    unnamed.push_back(QString::number(node->role(), 16) + " " + (node->object() ? node->object()->objectName() : QString()));
  // Depth-first walk: each child's unnamed entries are appended after the parent's, in child
  // order.
  for (int i = 0; i < node->childCount(); ++i) {
    const std::vector<QString> below = Unnamed(node->child(i), names, depth + 1);
    unnamed.insert(unnamed.end(), below.begin(), below.end());
  }
  return unnamed;
}

// The actions bar is expanded and a search run first, so their items and the hits are in the tree
// being walked.
TEST_F(KeyboardAndReadingTest, AScreenReaderFindsEveryControlByItsName) {
  StartOnHandbook();
  actionsBar()->SetCollapsed(false);
  Search("греч");
  std::set<QString> names;
  // An empty vector means every announced control in the main window has a name.
  EXPECT_EQ(Unnamed(QAccessible::queryAccessibleInterface(form_.get()), names), std::vector<QString>{});
  for (const char* expected : {"Категории терминов", "Поиск", "Действия", "Кардиология", "Термин", "Происхождение", "Агония",
                               "Список терминов", "Текст для поиска", "Найденные термины", "Добавить статью"})
    EXPECT_TRUE(names.count(QString::fromUtf8(expected))) << expected;

  // The card is its own top-level window and not part of the main window's tree, so its tree is
  // walked separately.
  termGrid()->selectRow(1);
  Press(*termGrid(), Qt::Key_Return);
  ASSERT_NE(form_->CurrentCard(), nullptr);
  std::set<QString> cardNames;
  EXPECT_EQ(Unnamed(QAccessible::queryAccessibleInterface(form_->CurrentCard()), cardNames), std::vector<QString>{});
  for (const char* expected : {"Карточка статьи", "Статья", "Копировать", "Копировать всё", "Найти выделенное", "Сделать карточку временной"})
    EXPECT_TRUE(cardNames.count(QString::fromUtf8(expected))) << expected;
}

// The keys and clicks the window had before the additions, each still doing what it did; each
// case starts on the first category with no card open.
TEST_F(KeyboardAndReadingTest, TheKeysAndClicksOfBeforeStillDoWhatTheyDid) {
  // Table-driven: each case has a name, an action and a check, and runs from the same starting
  // state.
  StartOnHandbook();
  // The card's text browser is looked up anew on each call, since each case opens a different
  // card.
  const auto cardText = [this] {
    return form_->CurrentCard()->findChild<QTextBrowser*>(QStringLiteral("HTMLViewer1"));
  };
  // Centre of a row's first cell in viewport coordinates, where clicks on the grid land.
  const auto rowCentre = [this](int row) {
    return termGrid()->visualRect(termGrid()->model()->index(row, 0)).center();
  };
  const struct {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  } cases[] = {
      {"Enter in the search field searches", [&] { Search("греч"); }, [&] { EXPECT_EQ(searchResults()->count(), 2); }},
      {"a double click on a hit opens it",
       [&] {
         Search("греч");
         DoubleClickEntry(0);
       },
       [&] { EXPECT_NE(CardKey(), 0); }},
      {"a click on a category lists it", [&] { categoryBar()->Item(1).click(); },
       [&] { EXPECT_EQ(GridHeadwords(), std::vector<std::string>{ansi("Аорта")}); }},
      {"a letter of the strip jumps to it", [&] { PressStripLetter(ansi("А")); },
       [&] { EXPECT_EQ(CurrentHeadword(), ansi("Агония")); }},
      {"a double click on a row opens its card", [&] { Click(*termGrid()->viewport(), rowCentre(1), true); },
       [&] { EXPECT_EQ(CardKey(), 2); }},
      {"Ctrl+Delete asks before deleting",
       [&] {
         // The message box answers Cancel, so exactly one box is shown and both terms remain.
         boxes_.WillAnswer(platform::MessageAnswer::Cancel);
         PressInGrid(Qt::Key_Delete, Qt::ControlModifier);
       },
       [&] {
         EXPECT_EQ(boxes_.Shown().size(), 1u);
         EXPECT_EQ(GridHeadwords().size(), 2u);
       }},
      {"Delete alone does nothing", [&] { PressInGrid(Qt::Key_Delete); },
       [&] {
         EXPECT_TRUE(boxes_.Shown().empty());
         EXPECT_EQ(GridHeadwords().size(), 2u);
       }},
      {"Ctrl+A in a card copies the whole article",
       [&] {
         // The key is offered as a shortcut override to the focused card text, as the window
         // system does before delivery. The clipboard is cleared first, so the copied article can
         // only have come from this press.
         Press(*termGrid(), Qt::Key_Return);
         form_->CurrentCard()->activateWindow();
         cardText()->setFocus();
         QApplication::processEvents();
         QGuiApplication::clipboard()->clear();
         qt_sendShortcutOverrideEvent(cardText(), 0, Qt::Key_A, Qt::ControlModifier, {}, false, 1);
       },
       [] { EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Situs inversus\n"))); }},
      {"the wheel alone in a card leaves the reading size",
       [&] {
         Press(*termGrid(), Qt::Key_Return);
         // An angle delta of (0, -120) is one wheel notch down with no modifier; the stored zoom
         // must stay at 100.
         QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
         QApplication::sendEvent(cardText()->viewport(), &down);
       },
       [] { EXPECT_EQ(cards::StoredCardZoom(), 100); }},
  };
  // Before each case the first category is clicked and row 0 selected; afterwards any card is
  // closed and the recorded boxes cleared, so no case sees another's leftovers. SCOPED_TRACE names
  // the case in each failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    categoryBar()->Item(0).click();
    termGrid()->selectRow(0);
    c.act();
    c.check();
    if (form_->CurrentCard()) form_->CurrentCard()->close();
    boxes_.Clear();
  }
}

}  // namespace
}  // namespace app_tests
