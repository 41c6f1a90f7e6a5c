/*
 * Tests browse::JumpToLetter, which moves a handbook's current term to the first headword with a
 * given initial, focuses the grid and scrolls it. One handbook database is built for the whole
 * suite. Each test opens it and lists section 0, which has 57 terms. It then fills a two-column
 * QStandardItemModel from that list, so the grid has rows of known height to scroll. The checks
 * read the current headword from the list's EUPHEMIZM field and test which rows lie in the grid's
 * viewport.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browse/AlphabetJump.h"
#include "core/Handbook.h"
#include "platform/QtText.h"
#include "store/Database.h"
#include "store/Query.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace {

using browse::JumpToLetter;
using testing_support::ansi;

// Every term gets an empty origin and the description x.
std::string Term(int uid, const std::string& headword, int section) {
  return testing_support::TermLine(uid, headword, "", "x", section);
}

// Section 0 in list order: Zebra, zoom, Абсцесс, 30 × Бактерия, Гастрит, Ёлка, желтуха,
// 20 × Клетка, Язва. Section 1 holds only Дерматит.
std::vector<std::string> Handbook() {
  std::vector<std::string> lines = {
      testing_support::SectionLine(0, "Общие"), testing_support::SectionLine(1, "Кожа"),
      Term(1, "Zebra", 0), Term(2, "zoom", 0), Term(3, "Абсцесс", 0), Term(4, "Гастрит", 0),
      Term(5, "Ёлка", 0), Term(6, "желтуха", 0), Term(7, "Язва", 0), Term(8, "Дерматит", 1)};
  // Numbering keeps each Бактерия headword distinct and orders them from 101 up; the Клетка loop
  // below does the same.
  for (int i = 1; i <= 30; ++i) lines.push_back(Term(100 + i, "Бактерия " + std::to_string(100 + i), 0));
  for (int i = 1; i <= 20; ++i) lines.push_back(Term(200 + i, "Клетка " + std::to_string(100 + i), 0));
  return lines;
}

// One handbook for the whole suite: the jumps only move the current row.
struct SharedHandbook {
  // The TempDir is declared before file because members are built in declaration order, so the
  // directory exists when the database is made in it.
  testing_support::TempDir dir;
  std::string file = testing_support::MakeHandbookDatabase(dir, Handbook()).string();
};

class AlphabetJumpTest : public ::testing::Test {
 protected:
  // Made once for the suite and freed in TearDownTestSuite, so the database is built once rather
  // than per test.
  static void SetUpTestSuite() { handbook_ = new SharedHandbook; }
  static void TearDownTestSuite() {
    delete handbook_;
    handbook_ = nullptr;
  }

  void SetUp() override {
    book_.Connection().Open(handbook_->file);
    book_.ListCategory(0);
    // 57 is the 7 section-0 terms plus 30 Бактерия and 20 Клетка; Дерматит is in section 1 and is
    // not listed.
    ASSERT_EQ(terms_.RecordCount(), 57);

    // The grid shows the rows of the list, about 20 at a time; the key column is hidden, as a
    // grid may hide it.
    const int headword = terms_.FieldIndex("EUPHEMIZM");
    model_.setColumnCount(2);
    // Row numbers go into the hidden column 0 and headwords into column 1, so model rows match the
    // term list row for row.
    for (int row = 0; row < terms_.RecordCount(); ++row) {
      model_.appendRow({new QStandardItem(QString::number(row)),
                        new QStandardItem(platform::ToQString(terms_.Text(row, headword)))});
    }
    grid_.setModel(&model_);
    grid_.setColumnHidden(0, true);
    // With rows 20 pixels high in a grid 420 pixels tall, only about 20 of the 57 rows fit, so a
    // far letter needs a scroll.
    grid_.verticalHeader()->setDefaultSectionSize(20);
    grid_.resize(300, 420);
    // The window is taller than the grid, which leaves room below it for the line edit one test
    // places at y 430.
    window_.resize(300, 460);
    window_.show();
    // Processing events lays out and shows the grid, so visualRect and the viewport have real
    // geometry.
    QApplication::processEvents();
  }

  std::string Current() const { return terms_.FieldByName("EUPHEMIZM").AsString(); }

  // Rows from..to lie wholly inside the grid's viewport.
  bool RowsInView(int from, int to) const {
    const QRect shown = grid_.viewport()->rect();
    for (int row = from; row <= to; ++row) {
      if (!shown.contains(grid_.visualRect(model_.index(row, 1)))) return false;
    }
    return true;
  }

  static SharedHandbook* handbook_;
  // Built from handbook_, so SetUpTestSuite must have run before any fixture exists. terms_ refers
  // to the handbook's own list and follows each ListCategory.
  core::Handbook book_{handbook_->dir.path().string() + "/"};
  const store::Query& terms_ = book_.TermList();
  QStandardItemModel model_;
  QWidget window_;
  QTableView grid_{&window_};
};

SharedHandbook* AlphabetJumpTest::handbook_ = nullptr;

TEST_F(AlphabetJumpTest, MovesToTheFirstTermWithTheLetter) {
  const struct {
    const char* what;
    std::string letter;
    std::string expected;  // "" when the current row stays
  } cases[] = {
      {"first in list order", ansi("Б"), ansi("Бактерия 101")},
      {"lower-case headword", ansi("Ж"), ansi("желтуха")},
      {"Latin, either case", "Z", "Zebra"},
      {"Е does not find Ё", ansi("Е"), ""},
      {"no such initial", "Q", ""},
      {"only in another category", ansi("Д"), ""},
      {"last row", ansi("Я"), ansi("Язва")},
  };
  for (const auto& c : cases) {
    // Every case starts from the same mid-list row, so a letter that finds nothing shows as the
    // headword staying what it was.
    book_.MoveToRow(5);
    const std::string before = Current();
    // Only the first byte is passed; in Windows-1251 each Cyrillic letter is a single byte.
    JumpToLetter(book_, grid_, c.letter[0]);
    EXPECT_EQ(Current(), c.expected.empty() ? before : c.expected) << c.what;
    // The focus and repaint checks hold whether or not the letter was found.
    EXPECT_EQ(window_.focusWidget(), &grid_) << c.what;
    EXPECT_TRUE(grid_.updatesEnabled()) << c.what;
  }
}

TEST_F(AlphabetJumpTest, BringsTheTermAndThirteenAfterItIntoView) {
  JumpToLetter(book_, grid_, ansi("К")[0]);
  // This is the index of Клетка 101, the first of the 20 Клетка rows.
  const int located = terms_.RecNo();
  ASSERT_EQ(Current(), ansi("Клетка 101"));
  EXPECT_TRUE(RowsInView(located, located + 13));

  // Back up the list: the view follows upwards too.
  JumpToLetter(book_, grid_, ansi("Б")[0]);
  EXPECT_EQ(Current(), ansi("Бактерия 101"));
  EXPECT_TRUE(RowsInView(terms_.RecNo(), terms_.RecNo() + 13));
}

TEST_F(AlphabetJumpTest, NearTheEndShowsWhatThereIs) {
  JumpToLetter(book_, grid_, ansi("Я")[0]);
  // Язва is the last of the 57 rows, at index 56, so only rows 50 to 56 can be shown around it.
  EXPECT_EQ(terms_.RecNo(), 56);
  EXPECT_TRUE(RowsInView(50, 56));
}

TEST_F(AlphabetJumpTest, WithoutALetterOnlyTheFocusMoves) {
  // A line edit below the grid takes the focus first, so the test can see the jump bring it back.
  QLineEdit elsewhere(&window_);
  elsewhere.move(0, 430);
  elsewhere.show();
  elsewhere.setFocus();
  book_.MoveToRow(7);
  // With no letter the row stays at 7, and the grid still gets the focus.
  JumpToLetter(book_, grid_, std::nullopt);
  EXPECT_EQ(terms_.RecNo(), 7);
  EXPECT_EQ(window_.focusWidget(), &grid_);
}

TEST_F(AlphabetJumpTest, TheSameLetterTwiceGivesTheSameRow) {
  // The second jump starts from the row the first one found and must stay on Гастрит.
  JumpToLetter(book_, grid_, ansi("Г")[0]);
  const int first = terms_.RecNo();
  JumpToLetter(book_, grid_, ansi("Г")[0]);
  EXPECT_EQ(terms_.RecNo(), first);
  EXPECT_EQ(Current(), ansi("Гастрит"));
}

}  // namespace
