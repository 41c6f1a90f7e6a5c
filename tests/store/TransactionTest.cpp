/*
 * Tests how Database manages transactions. A transaction starts with the first statement, not on
 * Open. CommitRetaining keeps both the transaction and its open queries, while Commit and Rollback
 * end the transaction and close its queries. Destroying or closing the database commits, and a
 * commit refused by the server leaves the transaction open until the final commit, which is then
 * rolled back. TermsAfterReopen opens a second attachment to the same file, so it counts only
 * committed rows. Further tests cover the commit observer and handing a connection from one
 * Database object to another.
 */
#include <gtest/gtest.h>

#include <memory>

#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace {

using namespace store;
using store_testing::Count;
using store_testing::Execute;
using testing_support::TermLine;

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file starts with a single term in section 0, so counts of 1 and 2 tell whether one
    // insert survived.
    file_ = testing_support::MakeHandbookDatabase(dir_, {TermLine(1, "Anamnesis", "", "x", 0)});
  }

  int TermsAfterReopen() {
    // A separate attachment on the same file, closed on return, which sees only committed work.
    Database database;
    database.Open(file_.string());
    return Count(database, "select count(*) from EUPHEMIZMS");
  }

  testing_support::TempDir dir_;
  std::filesystem::path file_;
};

TEST_F(TransactionTest, StartsWithTheFirstStatementAndEndsOnCommit) {
  Database database;
  database.Open(file_.string());
  // Opening attaches without starting a transaction.
  EXPECT_FALSE(database.InTransaction());
  Query query(database);
  query.SetSQL(std::string(statements::SelectFirstSectionTerms));
  query.Open();
  EXPECT_TRUE(database.InTransaction());

  // CommitRetaining keeps the open query readable, and it still reports its one row.
  database.CommitRetaining();
  EXPECT_TRUE(database.InTransaction());
  EXPECT_TRUE(query.IsOpen());
  EXPECT_EQ(query.RecordCount(), 1);

  // A full commit ends the transaction and closes every query on it.
  database.Commit();
  EXPECT_FALSE(database.InTransaction());
  EXPECT_FALSE(query.IsOpen());
  query.Open();  // a new transaction starts by itself
  EXPECT_TRUE(database.InTransaction());
}

TEST_F(TransactionTest, ChangesSurviveTheDestructionOfTheStoreAndAReopen) {
  {
    Database database;
    database.Open(file_.string());
    // No commit is made here; destroying the database at the end of the block commits the insert.
    Execute(database, "insert into EUPHEMIZMS (EUPHEMIZM, SECTION_UID) values (\"Bronchitis\", 0)");
  }
  EXPECT_EQ(TermsAfterReopen(), 2);
}

TEST_F(TransactionTest, CommitRetainingMakesChangesDurableWhileQueriesStayOpen) {
  Database database;
  database.Open(file_.string());
  Execute(database, "insert into EUPHEMIZMS (EUPHEMIZM, SECTION_UID) values (\"Bronchitis\", 0)");
  database.CommitRetaining();
  // A second attachment in this process sees only committed work.
  EXPECT_EQ(TermsAfterReopen(), 2);
}

TEST_F(TransactionTest, RollbackDiscardsChanges) {
  Database database;
  database.Open(file_.string());
  Execute(database, "delete from EUPHEMIZMS");
  database.Rollback();
  // After the rollback, this count starts a new transaction and sees the original single row.
  EXPECT_EQ(Count(database, "select count(*) from EUPHEMIZMS"), 1);
}

// A database trigger that refuses every commit while a row "refuse commit" exists.
void RefuseCommitsOfMarkedRows(const std::filesystem::path& file) {
  Database database;
  database.Open(file.string());
  // The exception is committed before the trigger that raises it is created.
  Execute(database, "create exception COMMIT_REFUSED \"commit refused by the test\"");
  database.Commit();
  Execute(database,
          "create trigger REFUSE_COMMIT on transaction commit as begin "
          "if (exists(select 1 from EUPHEMIZMS where EUPHEMIZM = \"refuse commit\")) then "
          "exception COMMIT_REFUSED; end");
  database.Commit();
}

TEST_F(TransactionTest, AFailedFinalCommitRollsBack) {
  // The trigger is installed and committed before the database under test is opened.
  RefuseCommitsOfMarkedRows(file_);
  {
    Database database;
    database.Open(file_.string());
    Execute(database, "insert into EUPHEMIZMS (EUPHEMIZM, SECTION_UID) values (\"Bronchitis\", 0)");
    Execute(database, "insert into EUPHEMIZMS (EUPHEMIZM, SECTION_UID) values (\"refuse commit\", 0)");
    try {
      database.Commit();
      FAIL() << "the commit went through";
    } catch (const DatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find("commit refused by the test"), std::string::npos) << error.what();
    }
    // The refused commit leaves the transaction, with both inserts, still open.
    EXPECT_TRUE(database.InTransaction());
  }  // the final commit fails the same way and is rolled back
  // The final commit is refused as well and rolled back, so the unmarked "Bronchitis" is lost too.
  EXPECT_EQ(TermsAfterReopen(), 1);

  Database database;  // and the database is usable afterwards
  database.Open(file_.string());
  Execute(database, "insert into EUPHEMIZMS (EUPHEMIZM, SECTION_UID) values (\"Bronchitis\", 0)");
  // Close commits, as the count of 2 confirms.
  database.Close();
  EXPECT_EQ(TermsAfterReopen(), 2);
}

TEST_F(TransactionTest, QueriesThatOutliveTheirDatabaseOnlyFail) {
  auto database = std::make_unique<Database>();
  database->Open(file_.string());
  Query query(*database);
  query.SetSQL(std::string(statements::SelectFirstSectionTerms));
  query.Open();
  // Destroying the database closes the query it served, and the query cannot be reopened.
  database.reset();  // commits and closes the query
  EXPECT_FALSE(query.IsOpen());
  EXPECT_THROW(query.Open(), DatabaseError);
  EXPECT_EQ(TermsAfterReopen(), 1);
}

TEST_F(TransactionTest, OpeningAMissingFileFailsWithTheServersMessage) {
  Database database;
  try {
    database.Open((dir_.path() / "missing.gdb").string());
    FAIL() << "opened";
  } catch (const DatabaseError& error) {
    // The error text comes from the server, not from the wrapper.
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
  }
  // A failed Open leaves the database closed.
  EXPECT_FALSE(database.IsOpen());
}

}  // namespace

namespace {

// Whatever mirrors the database (the search index) hears of every commit that ended work, and of
// nothing else.
TEST_F(TransactionTest, TheCommitObserverHearsCommitsOnly) {
  // Counts observer calls made during the block.
  int heard = 0;
  {
    store::Database database;
    database.SetCommitObserver([&heard] { ++heard; });
    database.Open(file_.string());
    // With no transaction open, Commit ends nothing and so does not notify.
    database.Commit();  // no transaction: nothing ended
    EXPECT_EQ(heard, 0);
    Execute(database, "update EUPHEMIZMS set ETIOLOGY = \"a\"");
    // CommitRetaining notifies even though the transaction goes on.
    database.CommitRetaining();
    EXPECT_EQ(heard, 1);
    Execute(database, "update EUPHEMIZMS set ETIOLOGY = \"b\"");
    database.Commit();
    EXPECT_EQ(heard, 2);
    Execute(database, "update EUPHEMIZMS set ETIOLOGY = \"c\"");
    // A rollback ends work without committing it, so the count stays 2.
    database.Rollback();
    EXPECT_EQ(heard, 2);
    // This update stays pending and is committed by the destructor without a notification.
    Execute(database, "update EUPHEMIZMS set ETIOLOGY = \"d\"");
  }
  // Closing commits without telling: the program ends then.
  EXPECT_EQ(heard, 2);
}

}  // namespace

namespace {

// A connection made on one database object serves another: the attach's thread hands its
// connection to the window's database once it is done with it.
TEST_F(TransactionTest, AConnectionHandedOverServesTheTakerAndLeavesTheGiverClosed) {
  Database giver;
  giver.Open(file_.string());
  giver.SetPageCache(512);
  Database taker;
  {
    Query pending(giver);
    pending.SetSQL("select count(*) from EUPHEMIZMS");
    pending.Open();
    // The giver's open transaction keeps the connection from being taken.
    EXPECT_THROW(taker.TakeConnection(giver), DatabaseError) << "an open transaction stays with its database";
    giver.Commit();
    // After the commit, the still-open query statement keeps the connection from being taken.
    EXPECT_THROW(taker.TakeConnection(giver), DatabaseError) << "a statement stays with its database";
  }
  ASSERT_TRUE(giver.IsOpen());
  // The query is destroyed at the end of the block above, so nothing binds the connection any
  // more.
  taker.TakeConnection(giver);
  EXPECT_FALSE(giver.IsOpen());
  EXPECT_TRUE(taker.IsOpen());
  // The taker reports the giver's file name.
  EXPECT_EQ(taker.DatabaseName(), file_.string());
  EXPECT_EQ(Count(taker, "select count(*) from EUPHEMIZMS"), 1);
  Execute(taker, "delete from EUPHEMIZMS");
  taker.Commit();
  // The delete committed through the taken connection is visible from a fresh attachment.
  EXPECT_EQ(TermsAfterReopen(), 0);
}

}  // namespace
