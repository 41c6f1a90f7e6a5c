// A jump far into a list whose rows are still arriving: a second cursor gives the rows from the
// jump's row on, the rows between are a gap filled later. Whatever the row number the jump
// guessed, the list ends as the one listing fetched at once, the current row on the same term,
// and views told every row that came or left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/DataSource.h"
#include "store/Database.h"
#include "store/LocateRow.h"
#include "store/Query.h"
#include "store/QuoteLiteral.h"
#include "store/Statements.h"
#include "store/UpdateSql.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "text/Format.h"

namespace {

using namespace store;
using testing_support::ansi;

constexpr int kTerms = 300;
constexpr int kTail = 50;  // "Ясень" 251 to 300 after "Альфа" 1 to 250
constexpr int kFirstRows = 10;
constexpr int kAsh = kTerms - kTail;  // the true row of the first "Ясень"

// What a view knows of the list: the number of rows it was told of, kept as the model keeps it.
struct ViewOfRows {
  int rows = 0;
  int resets = 0;
  DataSourceListener Listener(const Query& query) {
    return {.listReset = [this, &query] { ++resets, rows = query.RecordCount(); },
            .rowMoved = {},
            .rowChanged = {},
            .rowsInserted = [this](int first, int last) { if (first <= rows) rows += last - first + 1; },
            .rowsRemoved = [this](int first, int last) { if (first < rows) rows -= std::min(last, rows - 1) - first + 1; },
            .rowsAppended = [this](int, int last) { rows = std::max(rows, last + 1); }};
  }
};

class QuerySkipTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { handbook_ = new testing_support::LongCategoryHandbook(kTerms, kTail); }
  static void TearDownTestSuite() {
    delete handbook_;
    handbook_ = nullptr;
  }

  void SetUp() override {
    source_.Unsubscribe(subscription_);
    database_.Open(handbook_->file);
    query_.SetSQL(text::Format(statements::SelectSectionTerms, {0}));
    query_.SetFirstRows(kFirstRows);
    query_.Open();
    view_ = {};
    view_.rows = query_.RecordCount();
    subscription_ = source_.Subscribe(view_.Listener(query_));
  }
  void TearDown() override {
    source_.Unsubscribe(subscription_);
    database_.Rollback();
  }

  static std::string From(const char* headword, int section = 0) {
    return text::Format(statements::SelectSectionTermsFrom, {section, LiteralBody(ansi(headword))});
  }
  std::string Key(int row) const { return std::string(query_.Text(row, query_.FieldIndex("EUPH_UID"))); }
  // The keys of every row, in order; the list fetched to its end first.
  std::vector<std::string> Keys() {
    query_.FetchAll();
    std::vector<std::string> keys;
    for (int row = 0; row < query_.RecordCount(); ++row) keys.push_back(Key(row));
    return keys;
  }
  static std::vector<std::string> KeysFrom(int first, int last) {
    std::vector<std::string> keys;
    for (int key = first; key <= last; ++key) keys.push_back(std::to_string(key));
    return keys;
  }

  static testing_support::LongCategoryHandbook* handbook_;
  Database database_;
  Query query_{database_};
  DataSource source_{query_};
  ViewOfRows view_;
  int subscription_ = 0;
};

testing_support::LongCategoryHandbook* QuerySkipTest::handbook_ = nullptr;

// The row the jump guesses may be right, short of the truth or past it.
TEST_F(QuerySkipTest, TheListEndsWholeWhateverRowTheJumpGuessed) {
  for (const int guess : {kAsh, kAsh - 7, kAsh + 9, kFirstRows + 1}) {
    SCOPED_TRACE(guess);
    SetUp();
    ASSERT_TRUE(query_.SkipTo(guess, From("я"), 5));
    EXPECT_EQ(query_.RecordCount(), guess + 5);
    EXPECT_EQ(view_.rows, guess + 5);
    EXPECT_EQ(query_.GapStart(), kFirstRows);
    EXPECT_EQ(query_.GapEnd(), guess);
    EXPECT_FALSE(query_.RowFetched(guess - 1));
    EXPECT_EQ(Key(guess), "251") << "the second cursor's first row is the first at or after the text";
    query_.MoveTo(guess + 2);
    EXPECT_EQ(Key(query_.RecNo()), "253");

    EXPECT_EQ(Keys(), KeysFrom(1, kTerms));
    EXPECT_EQ(query_.GapStart(), query_.GapEnd());
    EXPECT_FALSE(query_.Fetching());
    EXPECT_EQ(query_.RecNo(), kAsh + 2) << "the current row stays on its term";
    EXPECT_EQ(view_.rows, kTerms) << "views heard every row that came or left";
    EXPECT_EQ(view_.resets, 0);
    database_.Rollback();
  }
}

TEST_F(QuerySkipTest, TheGapsRowsArriveWhenAskedForAndBeforeTheRowsAfterIt) {
  ASSERT_TRUE(query_.SkipTo(kAsh, From("я"), 3));
  EXPECT_EQ(query_.FetchMore(10), 10);
  EXPECT_EQ(query_.RecordCount(), kAsh + 3 + 10) << "the rows after the gap are kept ahead first";
  EXPECT_FALSE(query_.RowFetched(100));
  EXPECT_EQ(Key(100), "101") << "a row of the gap is fetched when read";
  EXPECT_TRUE(query_.RowFetched(100));
  EXPECT_EQ(Keys(), KeysFrom(1, kTerms));

  SetUp();
  ASSERT_TRUE(query_.SkipTo(kAsh + 4, From("я"), 3));
  EXPECT_TRUE(LocateRow(query_, "EUPHEMIZM", ansi("ясень 00251"), LocateCaseInsensitive));
  EXPECT_EQ(query_.RecNo(), kAsh) << "a look-up through the gap counts its rows truly";
  EXPECT_EQ(view_.rows, query_.RecordCount());
}

TEST_F(QuerySkipTest, NothingToSkipChangesNothing) {
  EXPECT_FALSE(query_.SkipTo(kFirstRows, From("я"), 3)) << "the row is the next to arrive";
  EXPECT_FALSE(query_.SkipTo(kAsh, From("яя"), 3)) << "nothing at or after the text";
  EXPECT_EQ(query_.RecordCount(), kFirstRows);
  EXPECT_EQ(query_.GapEnd(), kFirstRows);
  query_.FetchAll();
  EXPECT_FALSE(query_.SkipTo(kAsh, From("я"), 3)) << "every row has arrived";
}

TEST_F(QuerySkipTest, ASecondJumpTakesThePlaceOfTheFirst) {
  ASSERT_TRUE(query_.SkipTo(kAsh + 20, From("ясень 00271"), 5));
  query_.MoveTo(kAsh + 22);
  ASSERT_TRUE(query_.SkipTo(kAsh, From("я"), 5));
  EXPECT_EQ(view_.rows, kAsh + 5);
  EXPECT_EQ(Key(kAsh), "251");
  query_.MoveTo(kAsh + 1);
  EXPECT_EQ(Keys(), KeysFrom(1, kTerms));
  EXPECT_EQ(query_.RecNo(), kAsh + 1);
  EXPECT_EQ(view_.rows, kTerms);
}

TEST_F(QuerySkipTest, EditsAndDeletionsOnEitherSideOfTheGapHold) {
  UpdateSql update(database_);
  update.SetModifySQL(std::string(statements::ModifyTerm));
  update.SetDeleteSQL(std::string(statements::DeleteTerm));
  query_.SetUpdateObject(&update);
  ASSERT_TRUE(query_.SkipTo(kAsh, From("я"), 10));
  query_.MoveTo(kAsh + 1);  // term 252, after the gap
  query_.Edit();
  query_.SetFieldText("ETIOLOGY", ansi("правлено"));
  query_.Post();
  query_.MoveTo(kAsh + 3);  // term 254
  query_.Delete();
  query_.MoveTo(2);  // term 3, before the gap
  query_.Delete();
  EXPECT_EQ(query_.GapEnd(), kAsh - 1) << "the rows after a deleted one move up";
  EXPECT_EQ(Key(kAsh - 1), "251");
  query_.MoveTo(kAsh);
  EXPECT_EQ(view_.rows, query_.RecordCount());

  std::vector<std::string> expected = KeysFrom(1, kTerms);
  std::erase(expected, "254");
  std::erase(expected, "3");
  EXPECT_EQ(Keys(), expected);
  EXPECT_EQ(Key(query_.RecNo()), "252");
  EXPECT_EQ(query_.FieldByName("ETIOLOGY").AsString(), ansi("правлено"));
  EXPECT_EQ(view_.rows, kTerms - 2);
}

TEST_F(QuerySkipTest, TheEndOfTheTransactionClosesBothCursors) {
  ASSERT_TRUE(query_.SkipTo(kAsh, From("я"), 5));
  database_.Commit();
  EXPECT_FALSE(query_.IsOpen());
  EXPECT_FALSE(query_.Fetching());
  EXPECT_EQ(query_.RecordCount(), 0);
  query_.Open();
  EXPECT_EQ(query_.GapEnd(), kFirstRows);
  EXPECT_EQ(Keys(), KeysFrom(1, kTerms));
}

// A second cursor whose first row the list never gives (another category's): the list is the
// first cursor's rows, told to views anew.
TEST_F(QuerySkipTest, RowsThatAreNotTheListsLeaveWhenTheListEnds) {
  ASSERT_TRUE(query_.SkipTo(kAsh, From("А", 1), 5));
  EXPECT_EQ(Keys(), KeysFrom(1, kTerms));
  EXPECT_EQ(view_.resets, 1);
  EXPECT_EQ(view_.rows, kTerms);
}

}  // namespace
