// The index on its own thread: usable once the first pass is done, in step after each asked-for
// pass, and stopped cleanly in the middle of work.
#include <gtest/gtest.h>

#include "search/SearchIndex.h"
#include "tests/search/SearchTesting.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/TempDir.h"
#include "text/Cp1251.h"

namespace {

using testing_support::ansi;

// Before Start, the index is not ready and Find gives nothing. WaitInStep returns true once a pass
// has finished, and Failure is printed if it returns false.
TEST(SearchIndex, NoSuggestionsBeforeStartThenInStepAfterEachPass) {
  testing_support::TempDir dir;
  const auto handbook = testing_support::MakeDemoHandbookDatabase(dir);
  search::SearchIndex index;
  EXPECT_FALSE(index.Ready());
  EXPECT_TRUE(index.Find(ansi("гастрит"), 5).empty());
  index.Start(handbook.string(), dir.path() / "index");
  ASSERT_TRUE(index.WaitInStep(60000)) << index.Failure();
  EXPECT_TRUE(index.Ready());
  ASSERT_FALSE(index.Find(ansi("гастрит"), 5).empty());
  EXPECT_EQ(text::Cp1251ToUtf8(index.Find(ansi("гастрит"), 5)[0].headword), "Гастрит");

  // The renamed headword is seen only after RequestSync followed by a wait. BestHit is given a
  // word form of the new headword, not the headword itself.
  search_testing::Execute(handbook, R"(update EUPHEMIZMS set EUPHEMIZM = "Гастроптоз" where EUPHEMIZM = "Гастрит")");
  index.RequestSync();
  ASSERT_TRUE(index.WaitInStep(60000)) << index.Failure();
  EXPECT_EQ(text::Cp1251ToUtf8(index.Find(ansi("гастроптоз"), 5).at(0).headword), "Гастроптоз");
  const auto best = index.BestHit(ansi("гастроптоза"));
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(text::Cp1251ToUtf8(best->headword), "Гастроптоз");
  index.Stop();
}

TEST(SearchIndex, AHandbookThatCannotBeOpenedIsReportedNotReady) {
  testing_support::TempDir dir;
  search::SearchIndex index;
  // The handbook file does not exist, so the first pass fails. WaitInStep returns false, Failure
  // holds a message, and the index stays empty and not ready.
  index.Start((dir.path() / "missing.gdb").string(), dir.path() / "index");
  EXPECT_FALSE(index.WaitInStep(60000));
  EXPECT_FALSE(index.Failure().empty());
  EXPECT_FALSE(index.Ready());
  EXPECT_TRUE(index.Find(ansi("гастрит"), 5).empty());
}

TEST(SearchIndex, StopsWhileBuilding) {
  testing_support::TempDir dir;
  const auto handbook = testing_support::MakeDemoHandbookDatabase(dir);
  search::SearchIndex index;
  index.Start(handbook.string(), dir.path() / "index");
  // Stop is called right after Start, most likely during the first build. Starting again on the
  // same folder must still end in step, with terms findable.
  index.Stop();
  // Started again, it finishes what is left.
  index.Start(handbook.string(), dir.path() / "index");
  ASSERT_TRUE(index.WaitInStep(60000)) << index.Failure();
  EXPECT_FALSE(index.Find(ansi("отек"), 5).empty());
}

}  // namespace
