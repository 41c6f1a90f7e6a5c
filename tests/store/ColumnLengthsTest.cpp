// The column widths the editor relies on are the ones the schema makes.
#include "store/ColumnLengths.h"

#include <gtest/gtest.h>

#include "store/Database.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/HandbookDatabase.h"

namespace {

// Reads each column's declared character length from the engine's system tables by joining the
// relation's field to the domain it draws on. A schema change that widens or narrows either column
// makes this fail until the matching constant follows.
TEST(ColumnLengths, AreTheWidthsOfTheSchemasColumns) {
  testing_support::TempDir dir;
  store::Database database;
  database.Open(testing_support::MakeHandbookDatabase(dir).string());
  // Each entry pairs a column of EUPHEMIZMS with the constant its width must equal. The column
  // name is pasted into the query text.
  const struct {
    const char* column;
    int length;
  } columns[] = {{"EUPHEMIZM", store::kHeadwordColumnLength}, {"ETIOLOGY", store::kOriginColumnLength}};
  for (const auto& c : columns) {
    // The trailing << c.column names which column differed.
    EXPECT_EQ(store_testing::FirstValue(database,
                                        std::string("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r join "
                                                    "RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE where "
                                                    "r.RDB$RELATION_NAME = 'EUPHEMIZMS' and r.RDB$FIELD_NAME = '") +
                                            c.column + "'"),
              std::to_string(c.length))
        << c.column;
  }
}

}  // namespace
