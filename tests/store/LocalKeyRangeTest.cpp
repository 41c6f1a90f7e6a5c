/*
 * Checks the two calls that keep keys of locally added terms above the producer's keys.
 * KeepLocalKeysApart raises the GEN_EUPH_UID generator to kLocalKeyBottom - 1 and never lowers it.
 * TakeFreeLocalKey hands out keys in that range past any row already there. The fixture builds a
 * handbook whose terms have keys 101 and 250. Each test sets the generator through a separate,
 * committed connection and then works on a fresh one. A database without the generator is left
 * untouched.
 */
#include "store/LocalKeyRange.h"

#include <gtest/gtest.h>

#include "store/Database.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace {

using namespace store;
using store_testing::Count;
using store_testing::Execute;
using testing_support::SectionLine;
using testing_support::TermLine;

// gen_id with an increment of 0 returns the current value without advancing it.
constexpr const char* kGeneratorValue = "select gen_id(GEN_EUPH_UID, 0) from rdb$database";

// A handbook made before local keys had their range: producer keys, the generator just past them.
class LocalKeyRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = testing_support::MakeHandbookDatabase(
        dir_, {SectionLine(0, "Общие термины"), TermLine(101, "Гастрит", "", "x", 0), TermLine(250, "Язва", "", "y", 0)});
  }

  // The value is committed on its own connection so the next attach finds it.
  void SetGenerator(std::int32_t value) {
    Database database;
    database.Open(file_.string());
    Execute(database, "set generator GEN_EUPH_UID to " + std::to_string(value));
    database.Commit();
  }

  // A new connection sees only what was committed, not what another open transaction holds.
  std::int32_t GeneratorAfterFreshAttach() {
    Database database;
    database.Open(file_.string());
    return Count(database, kGeneratorValue);
  }

  testing_support::TempDir dir_;
  std::filesystem::path file_;
};

TEST_F(LocalKeyRangeTest, RaisesALowGeneratorToTheRangeAndNeverLowersOne) {
  struct Case {
    std::int32_t before;
    std::int32_t after;
  };
  // Values below kLocalKeyBottom - 1 are lifted to it, so the next key drawn is kLocalKeyBottom;
  // values at or above it stay. For example, 250 becomes kLocalKeyBottom - 1, while
  // kLocalKeyBottom + 41 is kept.
  const Case cases[] = {
      {0, kLocalKeyBottom - 1},
      {250, kLocalKeyBottom - 1},
      {kLocalKeyBottom - 2, kLocalKeyBottom - 1},
      {kLocalKeyBottom - 1, kLocalKeyBottom - 1},
      {kLocalKeyBottom + 41, kLocalKeyBottom + 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    SetGenerator(c.before);
    {
      Database database;
      database.Open(file_.string());
      KeepLocalKeysApart(database);
      EXPECT_FALSE(database.InTransaction()) << "the change is committed, nothing left open";
      KeepLocalKeysApart(database);  // a second time changes nothing
      EXPECT_EQ(Count(database, kGeneratorValue), c.after);
      // The rollback ends only this connection's reads; the raise is already committed, as the
      // fresh attach below shows.
      database.Rollback();
    }
    EXPECT_EQ(GeneratorAfterFreshAttach(), c.after);
  }
}

TEST_F(LocalKeyRangeTest, TheNextLocalTermAfterTheRaiseGetsTheRangesFirstKey) {
  SetGenerator(250);
  Database database;
  database.Open(file_.string());
  KeepLocalKeysApart(database);
  Execute(database, "insert into EUPHEMIZMS (EUPHEMIZM, SECTION_UID, CHANGED) values (\"Колит\", 0, \"*\")");
  // Raised from 250, the generator's next value is kLocalKeyBottom, so the new row takes that key
  // rather than 251.
  EXPECT_EQ(Count(database, "select EUPH_UID from EUPHEMIZMS where CHANGED = \"*\""), kLocalKeyBottom);
  // The producer's next key, 251, still belongs to no term here: an update inserts it anew.
  EXPECT_EQ(Count(database, "select count(*) from EUPHEMIZMS where EUPH_UID = 251"), 0);
}

// A free key for a reader's article leaving a low key: in the range, past rows loaded there, and
// never the same twice, whether the generator was raised before or not.
TEST_F(LocalKeyRangeTest, AFreeLocalKeyLiesInTheRangeAndIsNeverHandedOutTwice) {
  const std::int32_t cases[] = {250, kLocalKeyBottom - 1};
  for (const std::int32_t generator : cases) {
    SCOPED_TRACE(generator);
    SetGenerator(generator);
    Database database;
    database.Open(file_.string());
    // A row placed at kLocalKeyBottom by hand must be skipped: the first free key is
    // kLocalKeyBottom + 1 and the second kLocalKeyBottom + 2, so two calls never return the same
    // key.
    Execute(database, "insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, SECTION_UID) values (" +
                          std::to_string(kLocalKeyBottom) + ", \"Loaded\", 0)");
    const std::int32_t first = TakeFreeLocalKey(database);
    const std::int32_t second = TakeFreeLocalKey(database);
    EXPECT_EQ(first, kLocalKeyBottom + 1);
    EXPECT_EQ(second, kLocalKeyBottom + 2);
    // Undoes the hand-placed row so the next case does not find it.
    database.Rollback();
  }
}

// A database holding only table T has no GEN_EUPH_UID; the call must neither throw nor create the
// generator.
TEST(LocalKeyRangeWithoutGeneratorTest, ADatabaseWithoutTheGeneratorIsLeftAlone) {
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "OTHER.GDB").string();
  {
    Database database;
    database.Create(file);
    Execute(database, "create table T (A integer)");
    database.Commit();
  }
  Database database;
  database.Open(file);
  EXPECT_NO_THROW(KeepLocalKeysApart(database));
  EXPECT_EQ(Count(database, "select count(*) from rdb$generators where rdb$generator_name = \"GEN_EUPH_UID\""), 0);
  EXPECT_EQ(Count(database, "select count(*) from T"), 0);
}

}  // namespace
