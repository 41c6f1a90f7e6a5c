// The term list shows its first rows at once and fetches the rest later; whatever needs rows not
// fetched yet gets them, and a commit while rows are still to come leaves the whole list again,
// its current row kept by key.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Handbook.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/LongCategorySuite.h"

namespace {

using testing_support::ansi;

// More than the first rows and than a slice, so that a list is still fetching after it is listed.
constexpr int kTerms = core::kTermListFirstRows + core::kTermListSlice + 900;

constexpr int kTail = 100;

class TermListInSlicesTest : public testing_support::LongCategorySuite<kTerms, kTail> {
 protected:

  void SetUp() override {
    // Every test works on its own copy, since some write.
    copy_ = handbook_->dir.path().string() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".GDB";
    std::filesystem::copy_file(handbook_->file, copy_, std::filesystem::copy_options::overwrite_existing);
    book_.Connection().Open(copy_);
    book_.ListCategory(0);
  }

  const store::Query& List() const { return book_.TermList(); }
  int Key(int row) const { return std::stoi(std::string(List().Text(row, List().FieldIndex("EUPH_UID")))); }
  std::string Headword(int row) const { return std::string(List().Text(row, List().FieldIndex("EUPHEMIZM"))); }

  std::string copy_;
  core::Handbook book_{handbook_->dir.path().string() + "/"};
};

TEST_F(TermListInSlicesTest, AListingFetchesItsFirstRowsAndTheRestWhenAsked) {
  EXPECT_EQ(List().RecordCount(), core::kTermListFirstRows);
  EXPECT_TRUE(List().Fetching());
  EXPECT_EQ(book_.CurrentKey(), 1);
  book_.FetchAllTerms();
  ASSERT_EQ(List().RecordCount(), kTerms);
  for (int row : {0, 99, 100, kTerms - 1}) EXPECT_EQ(Key(row), row + 1) << row;
}

TEST_F(TermListInSlicesTest, MovesAndLookUpsReachRowsNotFetchedYet) {
  // A card's look-up by key, the search result opened in its category.
  EXPECT_TRUE(book_.MoveToKey(kTerms - 1));
  EXPECT_EQ(List().RecNo(), kTerms - 2);
  EXPECT_FALSE(book_.MoveToKey(1000000)) << "a term of another category";
  EXPECT_EQ(List().RecNo(), kTerms - 2);

  // The alphabet strip and a card's cross-reference by headword.
  book_.ListCategory(0);
  EXPECT_TRUE(book_.MoveToHeadword(ansi("я")));
  EXPECT_EQ(List().RecNo(), kTerms - kTail);
  EXPECT_EQ(Headword(List().RecNo()), ansi(testing_support::LongCategoryHeadword(kTerms - kTail + 1, kTerms, kTail)));

  // The grid's last row.
  book_.ListCategory(0);
  book_.MoveToRow(kTerms + 50);
  EXPECT_EQ(List().RecNo(), kTerms - 1);
}

TEST_F(TermListInSlicesTest, WritesAndDeletionsOfRowsNotFetchedYetShowInTheList) {
  const int far = kTerms - 10;
  book_.WriteTerm(far, {{"ETIOLOGY", ansi("лат.")}});
  EXPECT_EQ(List().RecNo(), 0) << "the person's row stays current";
  book_.FetchAllTerms();
  EXPECT_EQ(std::string(List().Text(far - 1, List().FieldIndex("ETIOLOGY"))), ansi("лат."));

  book_.ListCategory(0);
  book_.MoveToRow(5);
  EXPECT_TRUE(book_.DeleteTerm(far));
  EXPECT_EQ(book_.CurrentKey(), 6);
  book_.FetchAllTerms();
  EXPECT_EQ(List().RecordCount(), kTerms - 1);
  EXPECT_NE(Key(far - 1), far);
}

TEST_F(TermListInSlicesTest, ACommitWhileRowsAreStillToComeLeavesTheWholeListWithTheCurrentRowByKey) {
  struct Case {
    const char* what;
    int row;  // current before the commit
  };
  int added = 0;
  for (const Case& c : {Case{"a row of the first ones", 50}, Case{"a row fetched later", kTerms - 3}}) {
    book_.ListCategory(0);
    book_.MoveToRow(c.row);
    const std::optional<std::int32_t> key = book_.CurrentKey();
    ASSERT_TRUE(key) << c.what;
    // A term that sorts first arrives with the commit (as an update from the producer would).
    store::SqlExecutor statement(book_.Connection());
    statement.SetSQL(ansi("insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, DESCRIPTION, SECTION_UID) values (" +
                          std::to_string(200000 + c.row) + ", \"Аааа\", \"x\", 0)"));
    statement.ExecQuery();
    ++added;
    ASSERT_TRUE(List().Fetching()) << c.what;

    book_.Connection().Commit();
    EXPECT_FALSE(List().IsOpen()) << "ending the transaction closes the list";
    book_.ListAgain();
    EXPECT_EQ(book_.CurrentKey(), key) << c.what;
    EXPECT_EQ(List().RecNo(), c.row + 1) << c.what;
    book_.FetchAllTerms();
    EXPECT_EQ(book_.CurrentKey(), key) << c.what << ": arriving rows leave the current row";
    EXPECT_EQ(List().RecordCount(), kTerms + added) << c.what;
    EXPECT_EQ(Headword(0), ansi("Аааа"));
  }
}

}  // namespace
