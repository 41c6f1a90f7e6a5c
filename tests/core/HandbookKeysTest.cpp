// Opening a handbook made before local keys had a range of their own moves its key generator there.
#include "core/Handbook.h"

#include <gtest/gtest.h>

#include "store/Database.h"
#include "store/LocalKeyRange.h"
#include "store/OpenHandbookDatabase.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/TempDir.h"

namespace {

using store::kLocalKeyBottom;
using testing_support::SectionLine;
using testing_support::TermLine;

using store_testing::Execute;
// Every statement here gives one row.
constexpr auto Number = store_testing::Count;

class HandbookKeysTest : public ::testing::Test {
 protected:
  std::string ProgramFolder() const { return dir_.path().string() + "/"; }
  std::string DatabaseFile() const { return ProgramFolder() + store::kHandbookFileName; }

  // A handbook as the program made it before: the generator just past the producer's keys.
  void MakeOldHandbook() {
    testing_support::MakeHandbookDatabase(
        dir_, {SectionLine(0, "Общие термины"), TermLine(101, "Гастрит", "", "x", 0), TermLine(250, "Язва", "", "y", 0)},
        store::kHandbookFileName);
    store::Database database;
    database.Open(DatabaseFile());
    Execute(database, "set generator GEN_EUPH_UID to 250");
    database.Commit();
  }

  // Adds an article the way the editor does; returns its key.
  static std::int32_t AddArticle(core::Handbook& handbook, const std::string& headword) {
    handbook.AddTerm(0, headword, "", "d");
    return Number(handbook.Connection(),
                  "select EUPH_UID from EUPHEMIZMS where EUPHEMIZM = \"" + headword + "\"");
  }

  std::int32_t GeneratorFromAnotherAttachment() const {
    store::Database other;
    other.Open(DatabaseFile());
    return Number(other, "select gen_id(GEN_EUPH_UID, 0) from rdb$database");
  }

  testing_support::TempDir dir_;
};

TEST_F(HandbookKeysTest, OpeningAnOldHandbookMovesLocalKeysToTheirRange) {
  MakeOldHandbook();
  core::Handbook handbook(ProgramFolder());
  handbook.OpenDatabase();
  EXPECT_FALSE(handbook.Connection().InTransaction()) << "the raise is committed at once";
  EXPECT_EQ(GeneratorFromAnotherAttachment(), kLocalKeyBottom - 1);

  EXPECT_EQ(AddArticle(handbook, "Colitis"), kLocalKeyBottom);
  // The producer's next term, 251, finds no local article to overwrite.
  EXPECT_EQ(Number(handbook.Connection(), "select count(*) from EUPHEMIZMS where EUPH_UID = 251"), 0);
}

TEST_F(HandbookKeysTest, OpeningAgainNeverLowersTheGenerator) {
  MakeOldHandbook();
  {
    core::Handbook handbook(ProgramFolder());
    handbook.OpenDatabase();
    EXPECT_EQ(AddArticle(handbook, "Colitis"), kLocalKeyBottom);
  }  // the handbook commits the article as it goes
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    core::Handbook handbook(ProgramFolder());
    handbook.OpenDatabase();
    EXPECT_EQ(GeneratorFromAnotherAttachment(), kLocalKeyBottom + opening - 1);
    EXPECT_EQ(AddArticle(handbook, "Enteritis" + std::to_string(opening)), kLocalKeyBottom + opening);
  }
}

TEST_F(HandbookKeysTest, ADatabaseWithoutTheGeneratorStillOpens) {
  std::filesystem::create_directories(dir_.path() / "DB");
  {
    store::Database bare;
    bare.Create(DatabaseFile());
  }
  core::Handbook handbook(ProgramFolder());
  ASSERT_NO_THROW(handbook.OpenDatabase());
  EXPECT_TRUE(handbook.Connection().IsOpen());
  EXPECT_EQ(Number(handbook.Connection(),
                   "select count(*) from rdb$generators where rdb$generator_name = \"GEN_EUPH_UID\""),
            0);
}

}  // namespace
