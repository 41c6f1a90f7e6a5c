// Ctrl+Delete's deletion: the person's answer decides; an OK deletion is durable at once.
#include "browse/DeleteTerm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Handbook.h"
#include "store/DatabaseError.h"
#include "store/Database.h"
#include "store/Query.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

using platform::MessageAnswer;
using testing_support::ansi;

// Every term is in section 0, with an empty origin and the description x.
std::string Term(int uid, const std::string& headword) { return testing_support::TermLine(uid, headword, "", "x", 0); }

class DeleteTermTest : public ::testing::Test {
 protected:
  // Three terms, listed by headword as Анемия, Бронхит, Гастрит, with the handbook's connection
  // kept open for each test.
  void SetUp() override {
    file_ = testing_support::MakeHandbookDatabase(dir_, {Term(1, "Анемия"), Term(2, "Бронхит"), Term(3, "Гастрит")})
                .string();
    handbook_.Connection().Open(file_);
    handbook_.ListCategory(0);
  }

  // What another connection sees: only committed rows.
  std::vector<std::string> CommittedHeadwords() const {
    store::Database other;
    other.Open(file_);
    store::Query query(other);
    // The same section and headword order as the handbook's own listing of section 0.
    query.SetSQL("select * from EUPHEMIZMS where section_uid = 0 order by EUPHEMIZM");
    query.Open();
    std::vector<std::string> headwords;
    for (int row = 0; row < query.RecordCount(); ++row)
      headwords.emplace_back(query.Text(row, query.FieldIndex("EUPHEMIZM")));
    return headwords;
  }

  testing_support::TempDir dir_;
  std::string file_;
  core::Handbook handbook_{dir_.path().string() + "/"};
  const store::Query& terms_ = handbook_.TermList();
  testing_support::ScriptedMessageBoxes boxes_;
};

TEST_F(DeleteTermTest, CancelChangesNothing) {
  // Row 1 is Бронхит.
  handbook_.MoveToRow(1);
  boxes_.WillAnswer(MessageAnswer::Cancel);
  EXPECT_FALSE(browse::DeleteCurrentTerm(handbook_));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  // The question is asked once, with OK and Cancel. Cancel returns false and leaves the list, its
  // row and the file as they were.
  EXPECT_EQ(boxes_.Shown()[0].text, "Delete record?");
  EXPECT_EQ(boxes_.Shown()[0].buttons, platform::MessageButtons::OkCancel);
  EXPECT_EQ(terms_.RecordCount(), 3);
  EXPECT_EQ(terms_.RecNo(), 1);
  EXPECT_EQ(CommittedHeadwords().size(), 3u);
}

TEST_F(DeleteTermTest, OkDeletesTheCurrentTermForGoodAndTheNextBecomesCurrent) {
  handbook_.MoveToRow(1);
  boxes_.WillAnswer(MessageAnswer::Ok);
  // Deleting Бронхит at row 1 leaves 2 rows, with Гастрит, the row after it, current.
  EXPECT_TRUE(browse::DeleteCurrentTerm(handbook_));
  ASSERT_EQ(terms_.RecordCount(), 2);
  EXPECT_EQ(terms_.FieldByName("EUPHEMIZM").AsString(), ansi("Гастрит"));
  // Committed at once: another connection sees it while this one stays open.
  EXPECT_EQ(CommittedHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Гастрит")}));
  EXPECT_TRUE(terms_.IsOpen());
}

TEST_F(DeleteTermTest, AnEmptyListAsksNothing) {
  // Section 5 has no terms, so there is nothing to delete and no box is shown.
  handbook_.ListCategory(5);
  EXPECT_FALSE(browse::DeleteCurrentTerm(handbook_));
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(DeleteTermTest, ARejectedDeleteKeepsTheRow) {
  // The file is made to refuse term deletes, so after the OK answer the delete itself throws
  // DatabaseError.
  testing_support::RefuseTermDeletes(file_);
  boxes_.WillAnswer(MessageAnswer::Ok);
  EXPECT_THROW(browse::DeleteCurrentTerm(handbook_), store::DatabaseError);
  // The row stays both in the list and in the committed file.
  EXPECT_EQ(terms_.RecordCount(), 3);
  EXPECT_EQ(CommittedHeadwords().size(), 3u);
}

}  // namespace
