/*
 * Tests LocateRow against a listing of eight terms with keys 10 to 17, opened fresh in SetUp for
 * each test. The cases cover exact, case-insensitive and prefix matching, headwords with trailing
 * blanks, an integer column, and look-ups that must leave the current row alone. Separate tests
 * check that of two equal headwords the first in list order wins, and that a closed query finds
 * nothing.
 */
#include "store/LocateRow.h"

#include <gtest/gtest.h>

#include "store/Database.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace {

using namespace store;
using testing_support::TermLine;
using testing_support::ansi;

class LocateRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The keys start at 10, so 0 can mean no match in the cases. Two rows share one headword, and
    // the last headword keeps two trailing blanks for the exact-versus-prefix cases.
    const auto file = testing_support::MakeHandbookDatabase(
        dir_, {TermLine(10, "Zebra", "", "x", 0), TermLine(11, "zoom", "", "x", 0),
               TermLine(12, "Анемия", "", "x", 0), TermLine(13, "Анемия", "", "x", 0),
               TermLine(14, "Гастрит", "", "x", 0), TermLine(15, "гастроскопия", "", "x", 0),
               TermLine(16, "Ёлка", "", "x", 0), TermLine(17, "Язва  ", "", "x", 0)});
    database_.Open(file.string());
    query_.SetSQL(std::string(statements::SelectFirstSectionTerms));
    query_.Open();
    // Every case names its row by key, so all eight rows must be listed before any case runs.
    ASSERT_EQ(query_.RecordCount(), 8);
  }

  // Reads EUPH_UID of the current row; the tests use it to see where a look-up left the cursor.
  int CurrentKey() const { return query_.FieldByName("EUPH_UID").AsInteger(); }

  testing_support::TempDir dir_;
  Database database_;
  Query query_{database_};
};

// One look-up: column name, UTF-8 value, LocateRow option bits, and the key the cursor must land
// on.
struct Case {
  const char* column;
  const char* valueUtf8;
  unsigned options;
  int expectedKey;  // 0: no match
};

TEST_F(LocateRowTest, FindsTheFirstMatchingRowOrKeepsTheCurrentOne) {
  const Case cases[] = {
      {"EUPHEMIZM", "Гастрит", LocateExact, 14},
      {"EUPHEMIZM", "гастрит", LocateExact, 0},  // exact is case-sensitive
      {"EUPHEMIZM", "гастрит", LocateCaseInsensitive, 14},
      {"EUPHEMIZM", "ГАСТРИТ", LocateCaseInsensitive, 14},
      {"EUPHEMIZM", "Гастр", LocateExact, 0},
      {"EUPHEMIZM", "Гастр", LocatePrefix, 14},
      {"EUPHEMIZM", "гастр", LocatePrefix, 15},
      {"EUPHEMIZM", "гастр", LocatePrefix | LocateCaseInsensitive, 14},
      {"EUPHEMIZM", "ё", LocatePrefix | LocateCaseInsensitive, 16},
      {"EUPHEMIZM", "z", LocatePrefix, 11},
      {"EUPHEMIZM", "z", LocatePrefix | LocateCaseInsensitive, 10},
      {"EUPHEMIZM", "ZOOM", LocateCaseInsensitive, 11},
      {"EUPHEMIZM", "Язва", LocateExact, 0},  // the stored text ends with blanks
      {"EUPHEMIZM", "Язва  ", LocateExact, 17},
      {"EUPHEMIZM", "Язва", LocatePrefix, 17},
      {"EUPHEMIZM", "Язвенная", LocatePrefix | LocateCaseInsensitive, 0},
      {"EUPHEMIZM", "", LocatePrefix | LocateCaseInsensitive, 0},
      {"euph_uid", "15", LocateExact, 15},
      {"EUPH_UID", "1", LocateExact, 0},
      {"EUPH_UID", "99", LocateExact, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " '" + c.valueUtf8 + "' options " + std::to_string(c.options));
    // Every case starts on row 5, so a failed look-up is checked by the key there staying the
    // same.
    query_.MoveTo(5);
    const int before = CurrentKey();
    // ansi turns the UTF-8 literal into the stored text's encoding before the search.
    const bool found = LocateRow(query_, c.column, ansi(c.valueUtf8), c.options);
    EXPECT_EQ(found, c.expectedKey != 0);
    EXPECT_EQ(CurrentKey(), c.expectedKey != 0 ? c.expectedKey : before);
  }
}

TEST_F(LocateRowTest, TwoRowsWithTheSameHeadwordGiveTheFirstInListOrder) {
  // Starting on the last row, after both matching rows, shows the search begins at the top of the
  // list rather than at the current row.
  query_.MoveTo(7);
  ASSERT_TRUE(LocateRow(query_, "EUPHEMIZM", ansi("Анемия")));
  EXPECT_EQ(query_.RecNo(), 2);
  // Row 3 holds the same headword, so row 2 is the first of the two, not the only one.
  EXPECT_EQ(query_.Text(3, query_.FieldIndex("EUPHEMIZM")), ansi("Анемия"));
}

TEST_F(LocateRowTest, ClosedQueryFindsNothing) {
  // With the query closed, the look-up reports false rather than searching.
  query_.Close();
  EXPECT_FALSE(LocateRow(query_, "EUPHEMIZM", ansi("Гастрит")));
}

}  // namespace
