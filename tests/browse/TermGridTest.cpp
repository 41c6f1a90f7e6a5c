// The term grid over a real term list: titles and settings, the current row shared both ways,
// the keys it answers, the signals for double click and Ctrl+Delete.
#include "browse/TermGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/SectionList.h"
#include "platform/QtText.h"
#include "store/DataSource.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "store/UpdateSql.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace {

using testing_support::ansi;

// Each term gets the given origin, the description x and the given section.
std::string Term(int uid, const std::string& headword, const std::string& origin, int section) {
  return testing_support::TermLine(uid, headword, origin, "x", section);
}

// Section 0 holds 40 terms, "Термин 01" to "Термин 40", inserted backwards; section 1 is empty.
std::vector<std::string> Handbook() {
  std::vector<std::string> lines;
  // Inserted from 40 down, so the grid's order comes from the query's order by. Zero padding makes
  // text order match number order, so Термин 09 comes before Термин 10.
  for (int i = 40; i >= 1; --i) {
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    lines.push_back(Term(i, "Термин " + number, "греч. " + number, 0));
  }
  // Абсцесс keeps its trailing blanks and sorts first; the grid must show it as stored.
  lines.push_back(Term(100, "Абсцесс  ", "", 0));
  return lines;
}

class TermGridTest : public ::testing::Test {
 protected:
  // One database file serves the suite; each test opens its own connection to it in SetUp.
  static void SetUpTestSuite() {
    dir_ = new testing_support::TempDir;
    file_ = testing_support::MakeHandbookDatabase(*dir_, Handbook()).string();
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  void SetUp() override {
    database_.Open(file_);
    List(0);
    grid_.resize(560, 300);
    grid_.show();
  }

  // Replaces the query's SQL and reopens it; the grid sees the new rows only through source_.
  void List(int section) {
    terms_.SetSQL("select * from EUPHEMIZMS where section_uid = " + std::to_string(section) + " order by EUPHEMIZM");
    terms_.Open();
  }

  // The cell text as the grid's model gives it, converted back to the list's byte string.
  std::string Shown(int row, int column) const {
    return platform::FromQString(grid_.model()->index(row, column).data().toString());
  }

  // The key event goes straight to the grid, so no window focus is needed.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&grid_, &press);
  }

  static testing_support::TempDir* dir_;
  static std::string file_;
  // Declared in dependency order: the grid wraps source_, which wraps terms_, which uses
  // database_. Destruction runs the other way round.
  store::Database database_;
  store::Query terms_{database_};
  store::DataSource source_{terms_};
  browse::TermGrid grid_{source_};
};

testing_support::TempDir* TermGridTest::dir_ = nullptr;
std::string TermGridTest::file_;

TEST_F(TermGridTest, ShowsTwoTitledColumnsOfTheListAsStoredAndEditsNothing) {
  // 41 rows are the 40 numbered terms plus Абсцесс.
  ASSERT_EQ(grid_.model()->rowCount(), 41);
  ASSERT_EQ(grid_.model()->columnCount(), 2);
  EXPECT_EQ(grid_.model()->headerData(0, Qt::Horizontal).toString(), "Термин");
  EXPECT_EQ(grid_.model()->headerData(1, Qt::Horizontal).toString(), "Происхождение");
  EXPECT_EQ(grid_.columnWidth(0), 250);
  EXPECT_EQ(grid_.columnWidth(1), 305);
  EXPECT_EQ(Shown(0, 0), ansi("Абсцесс  "));
  EXPECT_EQ(Shown(0, 1), "");
  EXPECT_EQ(Shown(1, 0), ansi("Термин 01"));
  EXPECT_EQ(Shown(1, 1), ansi("греч. 01"));
  EXPECT_EQ(Shown(40, 0), ansi("Термин 40"));

  EXPECT_FALSE(grid_.verticalHeader()->isVisible());
  EXPECT_EQ(grid_.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid_.selectionBehavior(), QAbstractItemView::SelectRows);
  // An inactive highlight equal to the active one keeps the current row marked when the grid loses
  // focus.
  EXPECT_EQ(grid_.palette().color(QPalette::Inactive, QPalette::Highlight),
            grid_.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(TermGridTest, TheGridAndTheListShareOneCurrentRow) {
  EXPECT_EQ(grid_.currentIndex().row(), 0);
  // Moving the list moves the grid's current index and selects the whole row.
  terms_.MoveTo(17);
  EXPECT_EQ(grid_.currentIndex().row(), 17);
  EXPECT_TRUE(grid_.selectionModel()->isRowSelected(17, {}));

  // It works the other way too: a current index set in column 1 moves the list to that row.
  grid_.setCurrentIndex(grid_.model()->index(5, 1));
  EXPECT_EQ(terms_.RecNo(), 5);
  EXPECT_EQ(grid_.CurrentRow(), 5);

  // A click on a row makes it current too.
  const QRect row9 = grid_.visualRect(grid_.model()->index(9, 0));
  // A press alone, with no release, is enough to make row 9 current.
  QMouseEvent press(QEvent::MouseButtonPress, row9.center(), grid_.viewport()->mapToGlobal(row9.center()),
                    Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(grid_.viewport(), &press);
  EXPECT_EQ(terms_.RecNo(), 9);
}

TEST_F(TermGridTest, ADeletedRowLeavesTheGridAndBothStandOnTheNextRow) {
  // The update object lets terms_.Delete remove the row from the database as well. It is detached
  // and the transaction rolled back at the end, so the shared file keeps all 41 rows for the other
  // tests.
  store::UpdateSql updates(database_);
  updates.SetDeleteSQL(std::string(store::statements::DeleteTerm));
  terms_.SetUpdateObject(&updates);
  grid_.setCurrentIndex(grid_.model()->index(10, 0));
  // Row 11's headword is taken before the delete, to check that it is what stands at row 10
  // afterwards.
  const std::string next = Shown(11, 0);
  terms_.Delete();
  EXPECT_EQ(grid_.model()->rowCount(), 40);
  EXPECT_EQ(terms_.RecNo(), 10);
  EXPECT_EQ(grid_.currentIndex().row(), 10);
  EXPECT_EQ(Shown(10, 0), next);
  EXPECT_EQ(terms_.FieldByName("EUPHEMIZM").AsString(), next);
  terms_.SetUpdateObject(nullptr);
  database_.Rollback();
}

TEST_F(TermGridTest, ARequeryShowsTheNewListFromItsTop) {
  terms_.MoveTo(39);
  // Section 1 is empty: the grid has no rows and CurrentRow gives -1.
  List(1);
  EXPECT_EQ(grid_.model()->rowCount(), 0);
  EXPECT_EQ(grid_.CurrentRow(), -1);
  List(0);
  EXPECT_EQ(grid_.model()->rowCount(), 41);
  // Listing section 0 again starts at row 0, not at row 39 where the list stood before.
  EXPECT_EQ(grid_.currentIndex().row(), 0);
  EXPECT_EQ(terms_.RecNo(), 0);
}

TEST_F(TermGridTest, ArrowPageHomeAndEndKeysMoveTheList) {
  grid_.setFocus();
  const struct {
    int key;
    int expectedRow;
  } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 40},
               {Qt::Key_Home, 0}};
  for (const auto& step : steps) {
    Press(step.key);
    EXPECT_EQ(terms_.RecNo(), step.expectedRow) << "after key " << step.key;
  }
  Press(Qt::Key_PageDown);
  // Only the direction of PageDown is checked, since the rows per page depend on row height; a
  // 300-pixel grid holds more than five.
  EXPECT_GT(terms_.RecNo(), 5);
  EXPECT_EQ(grid_.currentIndex().row(), terms_.RecNo());
}

TEST_F(TermGridTest, OnlyCtrlDeleteOnAListWithRowsAsksForDeletion) {
  int requests = 0;
  QObject::connect(&grid_, &browse::TermGrid::DeleteRequested, [&] { ++requests; });
  // Plain Delete and Shift+Delete send no request.
  Press(Qt::Key_Delete);
  Press(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(requests, 0);
  Press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(requests, 1);
  // After listing the empty section there is no row, and Ctrl+Delete sends nothing.
  List(1);
  Press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(terms_.RecordCount(), 0);
}

TEST_F(TermGridTest, ADoubleClickOnAListWithRowsAsksForTheCard) {
  int opened = 0;
  QObject::connect(&grid_, &browse::TermGrid::DblClick, [&] { ++opened; });
  auto doubleClick = [&] {
    const QPoint at = grid_.visualRect(grid_.model()->index(3, 0)).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, grid_.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(grid_.viewport(), &click);
  };
  doubleClick();
  EXPECT_EQ(opened, 1);
  List(1);
  // With no rows, the same double click asks for no card.
  doubleClick();
  EXPECT_EQ(opened, 1);
}

}  // namespace
