// A long category in the term grid: its top is shown at once, the rest arrives while the event
// loop runs, and the keys, the alphabet strip and a commit meanwhile see the whole list.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "browse/AlphabetJump.h"
#include "browse/TermGrid.h"
#include "browse/TermGridModel.h"
#include "core/Handbook.h"
#include "store/DataSource.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/QuoteLiteral.h"
#include "store/Statements.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/LongCategorySuite.h"
#include "text/Format.h"

namespace {

using testing_support::ansi;

// More than one of the pieces a look-up fetches in, so a jump to the end fetches several.
constexpr int kTerms = core::kTermListFirstRows + core::kTermListSlice + 9000;
constexpr int kTail = 100;

class TermListArrivingTest : public testing_support::LongCategorySuite<kTerms, kTail> {
 protected:

  void SetUp() override {
    book_.Connection().Open(handbook_->file);
    grid_.resize(560, 300);
    grid_.show();
    book_.ListCategory(0);
  }

  // Runs the event loop until the whole list has arrived in the grid, or a long time has passed;
  // a gap left by a jump counts rows that have not arrived.
  bool WaitForTheWholeList() {
    QElapsedTimer waited;
    waited.start();
    const auto arriving = [this] { return Rows() < kTerms || book_.TermList().Fetching(); };
    while (arriving() && !waited.hasExpired(20000)) QApplication::processEvents();
    return !arriving() && Rows() == kTerms;
  }

  int Rows() const { return grid_.model()->rowCount(); }
  int Key(int row) const {
    const store::Query& list = book_.TermList();
    return std::stoi(std::string(list.Text(row, list.FieldIndex("EUPH_UID"))));
  }
  // The row's top is shown (the grid scrolls by whole rows, so the last one may be cut at the foot).
  bool InView(int row) const {
    const int top = grid_.visualRect(grid_.model()->index(row, 0)).top();
    return top >= 0 && top < grid_.viewport()->height();
  }

  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&grid_, &press);
  }

  core::Handbook book_{handbook_->dir.path().string() + "/"};
  browse::TermGrid grid_{book_.TermListView()};
};

// How many rows the list had fetched when the watched widget next painted.
class RowsAtNextPaint : public QObject {
 public:
  RowsAtNextPaint(QWidget& widget, const store::Query& list) : list_(list) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && rows_ < 0) rows_ = list_.RecordCount();
    return false;
  }
  int Rows() const { return rows_; }

 private:
  const store::Query& list_;
  int rows_ = -1;
};

TEST_F(TermListArrivingTest, TheFirstScreenIsPaintedBeforeTheRestIsFetched) {
  // A category chosen in a shown window, and the list made before the window shows (start-up).
  for (const bool listedWhileShown : {true, false}) {
    SCOPED_TRACE(listedWhileShown ? "listed while shown" : "listed before the window shows");
    if (!listedWhileShown) grid_.hide();
    book_.ListCategory(0);
    RowsAtNextPaint painted(*grid_.viewport(), book_.TermList());
    if (!listedWhileShown) grid_.show();
    QElapsedTimer waited;
    waited.start();
    while (painted.Rows() < 0 && !waited.hasExpired(5000)) QApplication::processEvents();
    EXPECT_EQ(painted.Rows(), core::kTermListFirstRows);
    EXPECT_TRUE(WaitForTheWholeList());
  }
}

TEST_F(TermListArrivingTest, RowsStillArriveWhenTheGridNeverPaints) {
  // A window shown minimised paints nothing until it is restored.
  grid_.viewport()->setUpdatesEnabled(false);
  book_.ListCategory(0);
  EXPECT_TRUE(WaitForTheWholeList());
  grid_.viewport()->setUpdatesEnabled(true);
}

TEST_F(TermListArrivingTest, TheTopIsShownAtOnceAndTheRestArrivesOnTheEventLoop) {
  EXPECT_EQ(Rows(), core::kTermListFirstRows);
  EXPECT_EQ(grid_.CurrentRow(), 0);
  grid_.setCurrentIndex(grid_.model()->index(7, 0));
  ASSERT_TRUE(WaitForTheWholeList());
  EXPECT_FALSE(book_.TermList().Fetching());
  EXPECT_EQ(grid_.CurrentRow(), 7) << "arriving rows leave the person's row";
  EXPECT_EQ(book_.TermList().RecNo(), 7);
  EXPECT_EQ(grid_.model()->index(kTerms - 1, 0).data().toString().toStdString(),
            testing_support::LongCategoryHeadword(kTerms, kTerms, kTail));
}

TEST_F(TermListArrivingTest, EndTheLetterStripAndTheScrollBarGoToTheEndOfTheWholeList) {
  Press(Qt::Key_End);
  EXPECT_EQ(grid_.CurrentRow(), kTerms - 1);
  EXPECT_EQ(Rows(), kTerms);
  EXPECT_TRUE(InView(kTerms - 1));

  book_.ListCategory(0);
  int announcements = 0;
  QObject::connect(grid_.model(), &QAbstractItemModel::rowsInserted, &grid_, [&] { ++announcements; });
  browse::JumpToLetter(book_, grid_, ansi("Я")[0]);
  EXPECT_EQ(announcements, 1) << "the rows the jump fetched are told to the view once, not piece by piece";
  QObject::disconnect(grid_.model(), &QAbstractItemModel::rowsInserted, &grid_, nullptr);
  EXPECT_EQ(grid_.CurrentRow(), kTerms - kTail);
  EXPECT_TRUE(InView(kTerms - kTail));
  EXPECT_TRUE(InView(kTerms - kTail + browse::kRowsShownAfterLetter));

  book_.ListCategory(0);
  ASSERT_LT(Rows(), kTerms);
  grid_.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(Rows(), kTerms) << "the thumb at the bottom wants the list's end";
  EXPECT_EQ(grid_.CurrentRow(), 0);
  EXPECT_TRUE(InView(kTerms - 1)) << "and stays at the bottom of the whole list";
}

// With the search index in step, a far letter is reached without fetching the rows before it:
// they arrive afterwards, blank until then, and the row numbers were right all along.
TEST_F(TermListArrivingTest, AFarLetterIsReachedBeforeTheRowsBeforeItArrive) {
  book_.StartSearchIndex();
  ASSERT_TRUE(book_.WaitIndexInStep(60000)) << book_.IndexFailure();
  const int ash = kTerms - kTail;
  for (const bool commitMeanwhile : {false, true}) {
    SCOPED_TRACE(commitMeanwhile ? "a commit while the rows arrive" : "the rows arrive");
    book_.ListCategory(0);
    browse::JumpToLetter(book_, grid_, ansi("я")[0]);
    const store::Query& list = book_.TermList();
    EXPECT_LT(list.GapStart(), ash) << "the rows before the letter were not all fetched";
    EXPECT_EQ(list.GapEnd(), ash);
    EXPECT_EQ(grid_.CurrentRow(), ash);
    EXPECT_EQ(Key(ash), ash + 1);
    EXPECT_EQ(grid_.rowAt(0), ash) << "the letter heads the view rather than stand under blank rows";
    EXPECT_EQ(Rows(), list.RecordCount());
    EXPECT_FALSE(grid_.model()->index(ash - 1, 0).data().isValid()) << "a row not arrived yet is blank";
    // Up into rows not arrived yet: they stay to come rather than hold the keys while fetched.
    Press(Qt::Key_PageUp);
    EXPECT_LT(grid_.CurrentRow(), ash);
    EXPECT_FALSE(list.RowFetched(grid_.CurrentRow()));
    // A letter without terms, and one whose terms are fetched already: nothing moves, nothing is
    // fetched beyond what the first jump left to come.
    for (const char* letter : {"Б", "А"}) {
      browse::JumpToLetter(book_, grid_, ansi(letter)[0]);
      EXPECT_TRUE(list.Fetching()) << letter;
    }
    EXPECT_EQ(grid_.CurrentRow(), 0);
    browse::JumpToLetter(book_, grid_, ansi("Я")[0]);
    EXPECT_EQ(grid_.CurrentRow(), ash);
    if (commitMeanwhile) {
      book_.Connection().Commit();
      book_.ListAgain();
    }
    ASSERT_TRUE(WaitForTheWholeList());
    EXPECT_EQ(grid_.CurrentRow(), ash);
    EXPECT_EQ(book_.CurrentKey(), ash + 1);
    EXPECT_EQ(grid_.model()->index(ash - 1, 0).data().toString().toStdString(),
              testing_support::LongCategoryHeadword(ash, kTerms, kTail));
  }
  browse::JumpToLetter(book_, grid_, ansi("Б")[0]);
  EXPECT_EQ(grid_.CurrentRow(), ash) << "no headword begins with the letter: the row stays";
}

// End and the thumb at the bottom, with the search index in step, reach the list's end as a far
// letter is reached.
TEST_F(TermListArrivingTest, EndAndTheThumbReachTheEndBeforeTheRowsBeforeItArrive) {
  grid_.SetFetchListEnd([this] { book_.FetchListEnd(); });
  book_.StartSearchIndex();
  ASSERT_TRUE(book_.WaitIndexInStep(60000)) << book_.IndexFailure();
  const int ash = kTerms - kTail;
  book_.ListCategory(0);
  Press(Qt::Key_End);
  const store::Query& list = book_.TermList();
  EXPECT_LT(list.GapStart(), ash) << "the rows before the last letter were not all fetched";
  EXPECT_EQ(list.GapEnd(), ash);
  EXPECT_EQ(Rows(), kTerms);
  EXPECT_EQ(grid_.CurrentRow(), kTerms - 1);
  EXPECT_EQ(Key(kTerms - 1), kTerms);
  EXPECT_TRUE(InView(kTerms - 1));
  ASSERT_TRUE(WaitForTheWholeList());
  EXPECT_EQ(grid_.CurrentRow(), kTerms - 1);
  EXPECT_EQ(book_.CurrentKey(), kTerms);

  book_.ListCategory(0);
  grid_.setCurrentIndex(grid_.model()->index(3, 0));
  grid_.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_LT(list.GapStart(), ash);
  EXPECT_EQ(Rows(), kTerms);
  EXPECT_EQ(grid_.CurrentRow(), 3) << "the thumb moves the view, not the row";
  EXPECT_TRUE(InView(kTerms - 1));

  // A category of one term, and one of none.
  for (const auto& [section, last] : {std::pair{1, 0}, std::pair{7, -1}}) {
    book_.ListCategory(section);
    Press(Qt::Key_End);
    EXPECT_EQ(grid_.CurrentRow(), last) << section;
  }
}

// A second jump drops the rows the first fetched after its gap: the list shrinks under a thumb at
// the bottom, which must not take that for the person wanting the list's end.
TEST_F(TermListArrivingTest, AJumpThatDropsAnEarlierJumpsRowsFetchesNoMore) {
  store::Database database;
  database.Open(handbook_->file);
  store::Query list(database);
  list.SetSQL(text::Format(store::statements::SelectSectionTerms, {0}));
  list.SetFirstRows(core::kTermListFirstRows);
  list.Open();
  store::DataSource source(list);
  browse::TermGrid grid(source);
  grid.resize(560, 300);
  grid.show();
  const auto from = [](int key) {
    const std::string headword = ansi(testing_support::LongCategoryHeadword(key, kTerms, kTail).c_str());
    return text::Format(store::statements::SelectSectionTermsFrom, {0, store::LiteralBody(headword)});
  };
  const int ash = kTerms - kTail;
  ASSERT_TRUE(list.SkipTo(ash + 50, from(ash + 51), core::kTermListFirstRows));
  list.MoveTo(list.RecordCount() - 1);
  ASSERT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
  ASSERT_TRUE(list.SkipTo(ash, from(ash + 1), core::kTermListFirstRows));
  EXPECT_TRUE(list.Fetching());
  EXPECT_EQ(grid.model()->rowCount(), ash + core::kTermListFirstRows);
  EXPECT_EQ(list.GapEnd(), ash);
}

TEST_F(TermListArrivingTest, ACommitWhileRowsArriveEndsWithTheWholeListAndTheRowKept) {
  grid_.setCurrentIndex(grid_.model()->index(40, 0));
  ASSERT_TRUE(book_.TermList().Fetching());
  book_.Connection().Commit();
  EXPECT_EQ(Rows(), 0);
  book_.ListAgain();
  EXPECT_EQ(grid_.CurrentRow(), 40);
  EXPECT_EQ(Key(40), 41);
  ASSERT_TRUE(WaitForTheWholeList());
  EXPECT_EQ(grid_.CurrentRow(), 40);
  EXPECT_EQ(book_.CurrentKey(), 41);
}

}  // namespace
