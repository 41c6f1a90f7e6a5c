// The category bar filled from SECTIONS, and listing a section with its header.
#include "browse/Categories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/SectionList.h"
#include "core/Handbook.h"
#include "platform/QtText.h"
#include "store/DatabaseError.h"
#include "store/Database.h"
#include "store/Query.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"

namespace {

using testing_support::ansi;

using testing_support::SectionLine;

// Terms get an empty origin and the description x, in the given section.
std::string Term(int uid, const std::string& headword, int section) {
  return testing_support::TermLine(uid, headword, "", "x", section);
}

class CategoriesTest : public ::testing::Test {
 protected:
  // Builds a fresh database file in dir_ from the lines and opens the handbook's connection on it;
  // tests call this before anything else.
  void Open(const std::vector<std::string>& lines) {
    database_.Open(testing_support::MakeHandbookDatabase(dir_, lines).string());
  }

  // The headwords of the handbook's term list, in its current row order.
  std::vector<std::string> Headwords() const {
    std::vector<std::string> headwords;
    for (int row = 0; row < terms_.RecordCount(); ++row)
      headwords.emplace_back(terms_.Text(row, terms_.FieldIndex("EUPHEMIZM")));
    return headwords;
  }

  testing_support::TempDir dir_;
  core::Handbook handbook_{dir_.path().string() + "/"};
  store::Database& database_ = handbook_.Connection();
  // A separate query on the same connection, which LoadCategories uses to fill the bar.
  store::Query query_{database_};
  const store::Query& terms_ = handbook_.TermList();
  widgets::CollapsibleBar bar_{"Категории терминов"};
};

TEST_F(CategoriesTest, OneItemPerSectionInNumberOrderTaggedWithItsPositionWithoutTrailingBlanks) {
  // The sections come out of number order, one has trailing blanks, and the bar already holds an
  // item. The load must clear the bar, order items by number, trim captions and tag them 0, 1 and
  // 2.
  Open({SectionLine(2, "Неврология"), SectionLine(0, "Общие термины"), SectionLine(1, "Кардиология   ")});
  bar_.AddItem("left over", 9);
  browse::LoadCategories(query_, bar_);
  ASSERT_EQ(bar_.ItemCount(), 3);
  const char* const captions[] = {"Общие термины", "Кардиология", "Неврология"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar_.Item(i).text(), QString::fromUtf8(captions[i]));
    EXPECT_EQ(bar_.Item(i).Tag(), i);
  }
}

TEST_F(CategoriesTest, NoSectionsGiveAnEmptyBar) {
  // There are no section lines, only a term. The leftover item must still go, so loading clears
  // the bar even with nothing to add.
  Open({Term(1, "Анемия", 0)});
  bar_.AddItem("left over", 0);
  browse::LoadCategories(query_, bar_);
  EXPECT_EQ(bar_.ItemCount(), 0);
}

TEST_F(CategoriesTest, ASectionIsListedByHeadwordAndNamedByItsItem) {
  Open({SectionLine(0, "Общие"), SectionLine(1, "Кардиология"), Term(1, "Тахикардия", 1), Term(2, "Аритмия", 1),
        Term(3, "Брадикардия", 1), Term(4, "Анемия", 0)});
  browse::LoadCategories(query_, bar_);
  // Listing section 1 sorts its three terms by headword and puts the current row at 0;
  // SectionHeader takes the name from the bar item.
  handbook_.ListCategory(1);
  EXPECT_EQ(Headwords(), (std::vector<std::string>{ansi("Аритмия"), ansi("Брадикардия"), ansi("Тахикардия")}));
  EXPECT_EQ(terms_.RecNo(), 0);
  EXPECT_EQ(browse::SectionHeader(bar_, database_, 1), ansi("Кардиология"));
}

TEST_F(CategoriesTest, ASectionWithoutAnItemIsNamedFromSectionsOrNotAtAll) {
  Open({SectionLine(0, "Общие"), Term(1, "Дерматит", 7), Term(2, "Экзема", 8)});
  browse::LoadCategories(query_, bar_);
  // Section 7 arrived after the bar was filled.
  database_.CommitRetaining();
  store::Query late(database_);
  // The name is stored with trailing blanks, and SectionHeader must return it trimmed.
  late.SetSQL("insert into SECTIONS (SECTION_UID, SECTION_NAME) values (7, \"" + ansi("Кожные болезни  ") + "\")");
  late.Open();

  handbook_.ListCategory(7);
  EXPECT_EQ(Headwords(), std::vector<std::string>{ansi("Дерматит")});
  EXPECT_EQ(browse::SectionHeader(bar_, database_, 7), ansi("Кожные болезни"));
  handbook_.ListCategory(8);
  EXPECT_EQ(Headwords(), std::vector<std::string>{ansi("Экзема")});
  // Section 8 has a term but neither a SECTIONS row nor a bar item, so it has no header; -1
  // matches nothing either.
  EXPECT_EQ(browse::SectionHeader(bar_, database_, 8), std::nullopt);
  EXPECT_EQ(browse::SectionHeader(bar_, database_, -1), std::nullopt);
}

TEST_F(CategoriesTest, AFailedListingLeavesTheListEmptyAndClosed) {
  Open({SectionLine(0, "Общие"), Term(1, "Анемия", 0)});
  handbook_.ListCategory(0);
  ASSERT_EQ(terms_.RecordCount(), 1);
  // Closing the connection and pointing it at a file that does not exist makes the next listing
  // throw.
  database_.Close();
  database_.SetDatabaseName((dir_.path() / "missing.gdb").string());
  EXPECT_THROW(handbook_.ListCategory(0), store::DatabaseError);
  // After the throw the list is closed and counts no rows, not the one it had before.
  EXPECT_FALSE(terms_.IsOpen());
  EXPECT_EQ(terms_.RecordCount(), 0);
}

}  // namespace
