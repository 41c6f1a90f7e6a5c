// The handbook attached on a thread of its own while the caller goes on: what the caller gets
// afterwards is what a plain attach gives, a failure included.
#include "core/Handbook.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/DatabaseError.h"
#include "store/LocalKeyRange.h"
#include "store/OpenHandbookDatabase.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::SectionLine;
using testing_support::TermLine;

class AttachMeanwhileTest : public ::testing::Test {
 protected:
  std::string ProgramFolder() const { return dir_.path().string() + "/"; }
  void MakeHandbook() {
    testing_support::MakeHandbookDatabase(
        dir_, {SectionLine(0, "Общие термины"), TermLine(101, "Гастрит", "", "x", 0), TermLine(250, "Язва", "", "y", 0)},
        store::kHandbookFileName);
  }

  testing_support::TempDir dir_;
};

TEST_F(AttachMeanwhileTest, TheFinishedAttachIsTheWholeAttach) {
  MakeHandbook();
  core::Handbook handbook(ProgramFolder());
  handbook.StartOpenDatabase();
  handbook.FinishOpenDatabase();
  ASSERT_TRUE(handbook.Connection().IsOpen());
  store::Query generator(handbook.Connection());
  generator.SetSQL("select gen_id(GEN_EUPH_UID, 0) from rdb$database");
  generator.Open();
  EXPECT_EQ(std::stoi(std::string(generator.Text(0, 0))), store::kLocalKeyBottom - 1) << "local keys kept apart";
  handbook.ListCategory(0);
  EXPECT_EQ(handbook.TermList().RecordCount(), 2);
  // Finishing again (a second window) changes nothing.
  EXPECT_NO_THROW(handbook.FinishOpenDatabase());
  EXPECT_TRUE(handbook.Connection().IsOpen());
}

// While the attach runs the window is built: the grid reads the term list and the window makes
// queries of its own on the handbook's database. The attach's thread touches none of them (the
// ThreadSanitizer run, scripts/tsan.sh, checks that nothing races here), and afterwards they work.
TEST_F(AttachMeanwhileTest, TheWindowsQueriesAreItsOwnWhileTheAttachRuns) {
  MakeHandbook();
  core::Handbook handbook(ProgramFolder());
  handbook.StartOpenDatabase();
  store::Query windowsOwn(handbook.Connection());
  windowsOwn.SetSQL("select count(*) from EUPHEMIZMS");
  const store::Query& list = handbook.TermList();
  EXPECT_FALSE(list.IsOpen());
  EXPECT_EQ(list.RecordCount(), 0);
  EXPECT_FALSE(list.Fetching());
  EXPECT_EQ(list.FieldIndex("EUPHEMIZM"), -1);
  EXPECT_FALSE(handbook.CurrentKey());
  ASSERT_NO_THROW(handbook.FinishOpenDatabase());
  windowsOwn.Open();
  EXPECT_EQ(std::stoi(std::string(windowsOwn.Text(0, 0))), 2);
  handbook.ListCategory(0);
  EXPECT_EQ(list.RecordCount(), 2);
  EXPECT_EQ(handbook.CurrentKey(), 101);
}

// The attach's thread also prepares the window's first statements; one the engine refuses does not
// fail the attach: it fails where the window runs it, with the engine's message, as it did before.
TEST_F(AttachMeanwhileTest, AFirstStatementThatFailsIsLeftForItsOwnRun) {
  MakeHandbook();
  {
    store::Database database;
    database.Open((dir_.path() / store::kHandbookFileName).string());
    store::Query drop(database);
    drop.SetSQL("drop table SECTIONS");
    drop.Open();
    database.Commit();
  }
  core::Handbook handbook(ProgramFolder());
  handbook.StartOpenDatabase();
  ASSERT_NO_THROW(handbook.FinishOpenDatabase());
  EXPECT_FALSE(handbook.Connection().InTransaction());
  store::Query categories(handbook.Connection());
  categories.SetSQL(std::string(store::statements::SelectSectionNames));
  try {
    categories.Open();
    ADD_FAILURE() << "no error";
  } catch (const store::DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("SECTIONS"), std::string::npos) << error.what();
  }
  handbook.ListCategory(0);
  EXPECT_EQ(handbook.TermList().RecordCount(), 2);
}

TEST_F(AttachMeanwhileTest, AFailedAttachIsThrownWhenFinishedAndCanBeTriedAgain) {
  core::Handbook handbook(ProgramFolder());
  EXPECT_NO_THROW(handbook.StartOpenDatabase());
  EXPECT_THROW(handbook.FinishOpenDatabase(), store::DatabaseError);
  EXPECT_FALSE(handbook.Connection().IsOpen());
  MakeHandbook();
  handbook.StartOpenDatabase();
  EXPECT_NO_THROW(handbook.FinishOpenDatabase());
  EXPECT_TRUE(handbook.Connection().IsOpen());
}

TEST_F(AttachMeanwhileTest, AHandbookGoneBeforeTheAttachFinishedLeavesNothingAttached) {
  MakeHandbook();
  {
    core::Handbook handbook(ProgramFolder());
    handbook.StartOpenDatabase();
  }
  // The file is free again: a new attach of its own succeeds and sees no other attachment.
  core::Handbook again(ProgramFolder());
  EXPECT_NO_THROW(again.OpenDatabase());
  store::Query attachments(again.Connection());
  attachments.SetSQL("select count(*) from mon$attachments where mon$system_flag = 0");
  attachments.Open();
  EXPECT_EQ(std::stoi(std::string(attachments.Text(0, 0))), 1);
}

}  // namespace
