// A query that fetches its first rows on opening and the rest when asked: the same rows in the
// same order as fetched at once, look-ups and moves that reach past the arrived rows, and the end
// of the transaction or of the connection while rows are still to come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/DataSource.h"
#include "store/Database.h"
#include "store/LocateRow.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "store/UpdateSql.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "text/Format.h"

namespace {

using namespace store;
using testing_support::ansi;

// The section lists kTerms rows; opening fetches only the first kFirstRows, and the rest stay on
// the cursor until asked for.
constexpr int kTerms = 300;
constexpr int kFirstRows = 10;

// Counts the resets and keeps the appended ranges a data source announces.
DataSourceListener Counting(int& resets, std::vector<std::pair<int, int>>& appended) {
  // The lambdas capture by reference, so `resets` and `appended` must outlive the subscription
  // made from this listener.
  DataSourceListener listener;
  listener.listReset = [&resets] { ++resets; };
  listener.rowsAppended = [&appended](int first, int last) { appended.emplace_back(first, last); };
  return listener;
}

class QueryInSlicesTest : public ::testing::Test {
 protected:
  // The long handbook is built once and shared by every test of the suite; each test opens its own
  // connection to it.
  static void SetUpTestSuite() { handbook_ = new testing_support::LongCategoryHandbook(kTerms, 50); }
  static void TearDownTestSuite() {
    delete handbook_;
    handbook_ = nullptr;
  }

  void SetUp() override {
    database_.Open(handbook_->file);
    query_.SetSQL(text::Format(statements::SelectSectionTerms, {0}));
    // Must precede Open: it limits the first fetch to 10 rows and leaves Fetching() true.
    query_.SetFirstRows(kFirstRows);
    query_.Open();
  }

  std::string Key(int row) const { return std::string(query_.Text(row, query_.FieldIndex("EUPH_UID"))); }

  static testing_support::LongCategoryHandbook* handbook_;
  Database database_;
  Query query_{database_};
};

testing_support::LongCategoryHandbook* QueryInSlicesTest::handbook_ = nullptr;

TEST_F(QueryInSlicesTest, TheRestArrivesAppendedInTheOrderOfAListingFetchedAtOnce) {
  ASSERT_EQ(query_.RecordCount(), kFirstRows);
  EXPECT_TRUE(query_.Fetching());
  EXPECT_EQ(query_.RecNo(), 0);

  DataSource source(query_);
  std::vector<std::pair<int, int>> appended;
  int resets = 0;
  source.Subscribe(Counting(resets, appended));
  // FetchMore returns the count it actually fetched. The 40 rows arrive as the inclusive range 10
  // to 49, then FetchAll announces 50 to 299 in one go.
  EXPECT_EQ(query_.FetchMore(40), 40);
  query_.FetchAll();
  EXPECT_FALSE(query_.Fetching());
  EXPECT_EQ(query_.FetchMore(40), 0) << "nothing left";
  ASSERT_EQ(query_.RecordCount(), kTerms);
  EXPECT_EQ(appended, (std::vector<std::pair<int, int>>{{10, 49}, {50, kTerms - 1}}));
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(query_.RecNo(), 0) << "arriving rows leave the current row";

  // Without SetFirstRows this second query fetches all 300 rows on Open, giving the reference
  // order.
  Query atOnce(database_);
  atOnce.SetSQL(query_.SQL());
  atOnce.Open();
  ASSERT_EQ(atOnce.RecordCount(), kTerms);
  for (int row = 0; row < kTerms; ++row) {
    ASSERT_EQ(Key(row), std::string(atOnce.Text(row, atOnce.FieldIndex("EUPH_UID")))) << row;
  }
}

TEST_F(QueryInSlicesTest, LookUpsAndMovesFetchThePartOfTheListTheyNeed) {
  struct Case {
    const char* value;
    unsigned options;
    int row;  // -1: not found
  };
  // "Я" prefix lands on row 250, well past the first 10 rows, so the look-up must fetch ahead. "Б"
  // matches nothing, so the search has to fetch every row.
  const Case cases[] = {
      {"Я", LocateCaseInsensitive | LocatePrefix, 250},
      {"ясень 00299", LocateCaseInsensitive, 298},
      {"Альфа 00005", LocateExact, 4},
      {"Б", LocateCaseInsensitive | LocatePrefix, -1},
  };
  for (const Case& c : cases) {
    // Re-running SetUp reopens the query so each case starts again with only the first 10 rows
    // fetched.
    SetUp();
    query_.MoveTo(3);
    EXPECT_EQ(LocateRow(query_, "EUPHEMIZM", ansi(c.value), c.options), c.row >= 0) << c.value;
    EXPECT_EQ(query_.RecNo(), c.row >= 0 ? c.row : 3) << c.value;
    if (c.row < 0) {
      EXPECT_EQ(query_.RecordCount(), kTerms) << "a search that finds nothing has seen every row";
    }
  }

  SetUp();
  // Moving to row 123 fetches at least 124 rows. Keys run from 1 in list order, so row 123 holds
  // key 124.
  query_.MoveTo(123);
  EXPECT_EQ(query_.RecNo(), 123);
  EXPECT_EQ(Key(123), "124");
  EXPECT_GE(query_.RecordCount(), 124);
  // A move past the end fetches everything and clamps to row 299, the last of the whole list.
  query_.MoveTo(1000000);
  EXPECT_EQ(query_.RecNo(), kTerms - 1) << "clamped to the end of the whole list";
  EXPECT_EQ(Key(kTerms - 1), "300");
}

TEST_F(QueryInSlicesTest, TheEndOfTheTransactionOrConnectionClosesTheRowsStillToCome) {
  DataSource source(query_);
  int resets = 0;
  std::vector<std::pair<int, int>> appended;
  source.Subscribe(Counting(resets, appended));
  query_.MoveTo(5);

  // Written for good, the transaction and the cursor stay.
  database_.CommitRetaining();
  // CommitRetaining keeps the transaction's cursor, so the remaining rows can still be fetched.
  EXPECT_TRUE(query_.Fetching());
  EXPECT_EQ(query_.FetchMore(20), 20);

  // A full commit closes the query, empties it and resets listening views once.
  database_.Commit();
  EXPECT_FALSE(query_.IsOpen());
  EXPECT_FALSE(query_.Fetching());
  EXPECT_EQ(query_.RecordCount(), 0);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(query_.FetchMore(20), 0);

  // Opened again, the whole list arrives in the new transaction.
  query_.Open();
  query_.FetchAll();
  EXPECT_EQ(query_.RecordCount(), kTerms);

  query_.Open();
  ASSERT_TRUE(query_.Fetching());
  database_.Close();
  EXPECT_FALSE(query_.IsOpen());
  EXPECT_FALSE(query_.Fetching());
  // Opening after the connection closed reconnects and again fetches only the first 10 rows.
  query_.Open();  // connects again
  EXPECT_EQ(query_.RecordCount(), kFirstRows);
  query_.SetSQL("select * from SECTIONS");
  EXPECT_FALSE(query_.Fetching()) << "a new text closes the rows still to come";
}

TEST_F(QueryInSlicesTest, ADeletedRowLeavesTheListAndTheRestStillArrives) {
  UpdateSql update(database_);
  update.SetDeleteSQL(std::string(statements::DeleteTerm));
  query_.SetUpdateObject(&update);
  query_.MoveTo(2);
  query_.Delete();
  // Deleting row 2 (key 3) keeps the cursor at index 2, which now holds key 4. After FetchAll the
  // list has 299 rows, with key 300 at index 298.
  EXPECT_EQ(query_.RecNo(), 2);
  EXPECT_EQ(Key(2), "4");
  query_.FetchAll();
  EXPECT_EQ(query_.RecordCount(), kTerms - 1);
  EXPECT_EQ(Key(kTerms - 2), "300");
  // Rolling back undoes the deletion, since the suite's tests share the one handbook file.
  database_.Rollback();
}

}  // namespace
