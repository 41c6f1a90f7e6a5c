// Choosing categories, listing sections that have no item, Ctrl+Delete and the double click,
// through the main window.
#include <QApplication>
#include <QMouseEvent>

#include "browse/TermGrid.h"
#include "store/Database.h"
#include "store/Query.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Ansi.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"

namespace app_tests {
namespace {

using platform::MessageAnswer;
using testing_support::ansi;

// Section 1's keys are out of headword order (4 Тахикардия, 5 Аритмия, 6 Брадикардия), which
// exposes the grid's sorting. Section 2 has no terms, and term 7 belongs to section 7, which has
// no SECTIONS row.
std::vector<std::string> Handbook() {
  return {SectionLine(0, "Общие термины"), SectionLine(1, "Кардиология"), SectionLine(2, "Пустая"),
          Term(1, "Анемия", 0), Term(2, "Гастрит", 0), Term(3, "Язва", 0),
          Term(4, "Тахикардия", 1), Term(5, "Аритмия", 1), Term(6, "Брадикардия", 1),
          Term(7, "Дерматит", 7)};
}

class BrowsingTest : public MainWindowTest {
 protected:
  // The headwords of section 0 that another connection sees committed.
  std::vector<std::string> CommittedHeadwords() const {
    // A separate connection sees only what the main window has committed.
    store::Database other;
    other.Open(DatabaseFile());
    store::Query query(other);
    query.SetSQL("select EUPHEMIZM from EUPHEMIZMS where SECTION_UID = 0 order by EUPHEMIZM");
    query.Open();
    std::vector<std::string> headwords;
    for (int row = 0; row < query.RecordCount(); ++row) headwords.emplace_back(query.Text(row, 0));
    return headwords;
  }
};

TEST_F(BrowsingTest, ACategoryClickListsItFromTheTopUnderItsCaption) {
  Start(Handbook());
  categoryBar()->Item(1).click();
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Аритмия"), ansi("Брадикардия"), ansi("Тахикардия")}));
  EXPECT_EQ(Header(), ansi("Кардиология"));
  EXPECT_EQ(handbook_.CurrentSection(), 1);
  EXPECT_EQ(termGrid()->CurrentRow(), 0);

  // Clicking the current category again after moving to row 2 returns both the handbook and the
  // view's index to row 0.
  handbook_.MoveToRow(2);
  categoryBar()->Item(1).click();
  EXPECT_EQ(termGrid()->CurrentRow(), 0);
  EXPECT_EQ(termGrid()->currentIndex().row(), 0);

  // An empty category is listed without any message box.
  categoryBar()->Item(2).click();
  EXPECT_TRUE(GridHeadwords().empty());
  EXPECT_EQ(Header(), ansi("Пустая"));
  EXPECT_EQ(handbook_.CurrentSection(), 2);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(BrowsingTest, ASectionWithoutAnItemIsListedUnderItsOwnNameWithoutAnError) {
  app::MainWindow& form = Start(Handbook());
  categoryBar()->Item(1).click();
  form.LoadSection(7);  // no SECTIONS row either: the header stays
  EXPECT_EQ(GridHeadwords(), std::vector<std::string>{ansi("Дерматит")});
  EXPECT_EQ(Header(), ansi("Кардиология"));
  EXPECT_EQ(handbook_.CurrentSection(), 7);

  // A section that came with an update after start-up.
  store::Query update(handbook_.Connection());
  update.SetSQL("insert into SECTIONS (SECTION_UID, SECTION_NAME) values (7, \"" + ansi("Дерматология") + "\")");
  update.Open();
  // The header now comes from the new SECTIONS row, even though the bar still has no item for
  // section 7.
  form.LoadSection(7);
  EXPECT_EQ(Header(), ansi("Дерматология"));
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(BrowsingTest, AListingTheDatabaseRefusesIsShownAndLeavesTheGridEmpty) {
  Start(Handbook());
  // Closing and pointing the connection at a file that does not exist makes the next listing fail.
  handbook_.Connection().Close();
  handbook_.Connection().SetDatabaseName(ProgramFolder() + "DB/GONE.GDB");
  // A real mouse click, so the error takes the road of every event.
  QWidget& item = categoryBar()->Item(1);
  const QPointF at(5, 5);
  // The press comes before the release because the item acts on a completed click.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, item.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
    QApplication::sendEvent(&item, &event);
  }
  EXPECT_EQ(boxes_.Errors().size(), 1u);
  EXPECT_TRUE(GridHeadwords().empty());
  // The header keeps the previous category's name while the grid empties.
  EXPECT_EQ(Header(), ansi("Общие термины"));
}

TEST_F(BrowsingTest, CtrlDeleteAnsweredCancelKeepsTheTerm) {
  Start(Handbook());
  handbook_.MoveToRow(1);
  boxes_.WillAnswer(MessageAnswer::Cancel);
  PressInGrid(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Delete record?");
  EXPECT_EQ(GridHeadwords().size(), 3u);
  EXPECT_EQ(termGrid()->CurrentRow(), 1);
  // Cancel leaves all three terms committed, as the separate connection shows.
  EXPECT_EQ(CommittedHeadwords().size(), 3u);
}

TEST_F(BrowsingTest, CtrlDeleteAnsweredOkDeletesTheTermForGood) {
  Start(Handbook());
  handbook_.MoveToRow(1);
  boxes_.WillAnswer(MessageAnswer::Ok);
  PressInGrid(Qt::Key_Delete, Qt::ControlModifier);
  const std::vector<std::string> remaining{ansi("Анемия"), ansi("Язва")};
  EXPECT_EQ(GridHeadwords(), remaining);
  // Row 1 stays current and now holds Язва.
  EXPECT_EQ(termGrid()->CurrentRow(), 1);
  EXPECT_EQ(CommittedHeadwords(), remaining);

  // Destroying the window and starting again on the same file proves that the delete was
  // committed.
  form_.reset();
  StartWithoutDatabase();
  EXPECT_EQ(GridHeadwords(), remaining);
}

TEST_F(BrowsingTest, DeleteWithoutCtrlAndCtrlDeleteOnAnEmptyListDoNothing) {
  Start(Handbook());
  // Delete without Ctrl on section 0 asks nothing; then Ctrl+Delete on the empty section 2 asks
  // nothing either.
  PressInGrid(Qt::Key_Delete);
  categoryBar()->Item(2).click();
  PressInGrid(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_EQ(CommittedHeadwords().size(), 3u);
}

TEST_F(BrowsingTest, ADeleteTheServerRejectsIsShownAndTheTermStays) {
  // The database is built and made to refuse deletes before start-up, so the refusal comes from
  // the server at delete time. The message must carry its name.
  testing_support::MakeHandbookDatabase(dir_, Handbook(), "DB/HANDBOOK.GDB");
  testing_support::RefuseTermDeletes(DatabaseFile());
  StartWithoutDatabase();
  boxes_.WillAnswer(MessageAnswer::Ok);
  PressInGrid(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(boxes_.Errors().size(), 1u);
  EXPECT_NE(boxes_.Errors()[0].find("TERM_DELETES_REFUSED"), std::string::npos) << boxes_.Errors()[0];
  EXPECT_EQ(GridHeadwords().size(), 3u);
}

TEST_F(BrowsingTest, ADoubleClickOnTheGridOpensTheCardOfTheCurrentRow) {
  app::MainWindow& form = Start(Handbook());
  std::vector<std::string> opened;
  // The hook records the current row's headword at the moment the card would open.
  form.OpenCardHook = [&] { opened.push_back(handbook_.TermList().FieldByName("EUPHEMIZM").AsString()); };
  const QPoint at = termGrid()->visualRect(termGrid()->model()->index(2, 0)).center();
  QWidget* viewport = termGrid()->viewport();
  // Press, release, then double-click, as a real double click arrives; only the release holds no
  // button.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &event);
  }
  // Row 2 of section 0, sorted by headword, is Язва.
  EXPECT_EQ(opened, std::vector<std::string>{ansi("Язва")});
}

}  // namespace
}  // namespace app_tests
