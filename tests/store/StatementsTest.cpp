/*
 * Runs every numbered statement template from statements::Catalogue against a live handbook
 * database. Each template is formatted with text::Format and run through a Query, a SqlExecutor or
 * an UpdateSql. Template records each number it hands out, so the main test can assert at its end
 * that numbers 1 to 19 were all exercised. The steps of that test depend on one another: later
 * ones count or change rows that earlier ones inserted, marked or renamed. Further tests check
 * that LiteralBody keeps hostile values inside their literal, show what a raw double quote does
 * instead, and pin the exact texts of several templates and their bound twins.
 */
#include "store/Statements.h"

#include <gtest/gtest.h>

#include <set>

#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/LocalKeyRange.h"
#include "store/Query.h"
#include "store/QuoteLiteral.h"
#include "store/SqlExecutor.h"
#include "store/UpdateSql.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "text/AnsiCase.h"
#include "text/Format.h"

namespace {

using namespace store;
using store_testing::Count;
using store_testing::FirstValue;
using testing_support::SectionLine;
using testing_support::TermLine;
using testing_support::ansi;

class StatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sections 0 and 1; terms 1 and 40 go in section 1 and term 2 in section 0. The lowercase
    // headword lets the search show its upper-casing.
    const auto file = testing_support::MakeHandbookDatabase(
        dir_, {SectionLine(0, "Общие термины"), SectionLine(1, "Гастроэнтерология"),
               TermLine(1, "гастрит", "греч. gaster – желудок", "Воспаление желудка.", 1),
               TermLine(2, "Анамнез", "греч. anamnesis – воспоминание", "Сведения о болезни.", 0),
               TermLine(40, "Язва", "", "Дефект слизистой.", 1)});
    database_.Open(file.string());
  }

  // Copies the found text into text_ and returns a reference to it, so the reference is valid only
  // until the next Template call. An unknown number throws logic_error.
  const std::string& Template(int number) {
    for (const auto& entry : statements::Catalogue()) {
      if (entry.number == number) {
        used_.insert(number);
        text_ = std::string(entry.text);
        return text_;
      }
    }
    throw std::logic_error("no statement " + std::to_string(number));
  }

  // Opens the query object with the formatted statement; returns the row count (-1: executed).
  int Open(int number, std::initializer_list<text::FormatArg> values = {}, const std::string& key = {}) {
    // The key is appended after formatting, for templates that end in an open key comparison. For
    // example, Open(12, {}, "1") ends the statement with "1".
    query_.SetSQL(text::Format(Template(number), values) + key);
    query_.Open();
    // A statement that yields no result set leaves the query closed, which is reported as -1.
    return query_.IsOpen() ? query_.RecordCount() : -1;
  }

  void Execute(int number, std::initializer_list<text::FormatArg> values) {
    // A fresh executor is made for each call, so no statement text carries over between calls.
    SqlExecutor executor(database_);
    executor.SetSQL(text::Format(Template(number), values));
    executor.ExecQuery();
  }

  testing_support::TempDir dir_;
  Database database_;
  Query query_{database_};
  std::string text_;
  std::set<int> used_;
};

TEST_F(StatementsTest, EveryStatementRunsAgainstTheSchema) {
  // Statement 1 returns both sections, and statement 2 returns the one term in section 0.
  EXPECT_EQ(Open(1), 2);
  EXPECT_EQ(query_.FieldByName("SECTION_NAME").AsString(), ansi("Общие термины"));
  EXPECT_EQ(Open(2), 1);
  // Section 1 holds terms 1 and 40.
  EXPECT_EQ(Open(3, {1}), 2);
  EXPECT_EQ(query_.FieldByName("EUPHEMIZM").AsString(), ansi("гастрит"));
  query_.SetSQL(text::Format(statements::SelectSectionName, {1}));
  query_.Open();
  EXPECT_EQ(query_.RecordCount(), 1);
  EXPECT_EQ(query_.FieldByName("SECTION_NAME").AsString(), ansi("Гастроэнтерология"));

  // The search upper-cases Cyrillic under PXW_CYRL, in the headword and in the origin.
  EXPECT_EQ(Open(4, {ansi("ГАСТР"), ansi("ГАСТР")}), 1);
  // This pattern occurs only in the origin of term 2, so the match must come from the ETIOLOGY
  // column.
  EXPECT_EQ(Open(4, {ansi("ВОСПОМИН"), ansi("ВОСПОМИН")}), 1);
  EXPECT_EQ(query_.FieldByName("EUPH_UID").AsInteger(), 2);

  // A local insert gets its key from the database, in the range the producer never uses.
  Execute(5, {ansi("Колит"), "", ansi("Воспаление толстой кишки."), 1});
  // No key is supplied, yet the row gets kLocalKeyBottom, the first key of the local range.
  EXPECT_EQ(FirstValue(database_, "select EUPH_UID from EUPHEMIZMS where CHANGED = \"*\""),
            std::to_string(kLocalKeyBottom));

  UpdateSql update(database_);
  update.SetModifySQL(Template(6));
  update.SetDeleteSQL(Template(7));
  const FieldValues before = {{"EUPH_UID", "1"}};
  const FieldValues after = {{"EUPH_UID", "1"}, {"EUPHEMIZM", ansi("Гастрит")}, {"ETIOLOGY", "x"},
                             {"DESCRIPTION", "y"}, {"CHANGED", "+"}};
  // The modify is keyed by the EUPH_UID in before; after capitalises the headword and marks the
  // row "+".
  update.Apply(UpdateKind::Modify, after, before);
  EXPECT_EQ(FirstValue(database_, "select EUPHEMIZM from EUPHEMIZMS where EUPH_UID = 1"), ansi("Гастрит"));

  // One row carries "+" (the edit above) and one carries "*" (the local insert), so statements 8
  // and 9 each find one row.
  EXPECT_EQ(Open(8), 1);
  EXPECT_EQ(Open(9), 1);
  // Statements 10 and 11 return no result set; afterwards no row keeps either mark.
  EXPECT_EQ(Open(10), -1);
  EXPECT_EQ(Open(11), -1);
  EXPECT_EQ(Count(database_, "select count(*) from EUPHEMIZMS where CHANGED = \"*\" or CHANGED = \"+\""), 0);

  // The key is appended to statement 12, which looks up one section by that key.
  EXPECT_EQ(Open(12, {}, "1"), 1);
  Execute(13, {ansi("Кардиология"), "2"});
  Execute(14, {ansi("Сердце и сосуды"), "2"});
  // Statements 13 and 14 act on section 2 before statement 15 runs; the lookup below then shows
  // the name given by statement 14.
  Execute(15, {});
  EXPECT_EQ(Open(12, {}, "2"), 1);
  EXPECT_EQ(query_.FieldByName("SECTION_NAME").AsString(), ansi("Сердце и сосуды"));

  // Key 500 is unused until statement 17 inserts a term with that explicit key into section 2.
  EXPECT_EQ(Open(16, {}, "500"), 0);
  Execute(17, {ansi("Стенокардия"), "", ansi("Боль за грудиной."), "2", "500"});
  // Statement 18 rewrites the headword, origin and description of key 500, and the section stays
  // 2.
  Execute(18, {ansi("Стенокардия"), ansi("греч. stenos – узкий"), ansi("Приступ боли."), "500"});
  EXPECT_EQ(Open(16, {}, "500"), 1);
  EXPECT_EQ(query_.FieldByName("ETIOLOGY").AsString(), ansi("греч. stenos – узкий"));
  EXPECT_EQ(query_.FieldByName("SECTION_UID").AsInteger(), 2);

  // Statement 19 takes the upper-cased headword and finds the single term inserted under key 500.
  EXPECT_EQ(Open(19, {ansi("СТЕНОКАРДИЯ")}), 1);

  const FieldValues gone = {{"EUPH_UID", "500"}};
  // The delete is keyed only by EUPH_UID, so one field in the row values is enough.
  update.Apply(UpdateKind::Delete, gone, gone);
  EXPECT_EQ(Open(16, {}, "500"), 0);

  std::set<int> all;
  // The catalogue holds 22 entries, but only numbers 1 to 19 are required to have been fetched.
  for (int n = 1; n <= 19; ++n) all.insert(n);
  EXPECT_EQ(used_, all);
}

// Values that would end a spliced literal early are stored and compared exactly.
TEST_F(StatementsTest, LiteralBodyKeepsEveryValueInsideItsLiteral) {
  const std::string values[] = {"a\"b", "\"", "\"\"", "ends with \"", "it's", "%_",
                                "x\", \"y\", \"z\", 1, \"*\") --"};
  // Each statement-5 insert takes the next local key, so the n-th value sits at kLocalKeyBottom +
  // n - 1.
  int expectedKey = kLocalKeyBottom;
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    // Both headword and origin pass through LiteralBody; the description is "d" and the section is
    // 1.
    Execute(5, {LiteralBody(value), LiteralBody(value), "d", 1});
    EXPECT_EQ(FirstValue(database_, "select EUPHEMIZM from EUPHEMIZMS where EUPH_UID = " +
                                        std::to_string(expectedKey)), value);
    // The same value, upper-cased and escaped, must find exactly one row through statement 19.
    EXPECT_EQ(Open(19, {LiteralBody(text::AnsiUpperCase(value))}), 1);
    ++expectedKey;
  }
  // QuoteLiteral adds the surrounding quotes and doubles the inner one.
  EXPECT_EQ(QuoteLiteral("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(Count(database_, "select count(*) from EUPHEMIZMS where EUPHEMIZM = " + QuoteLiteral("a\"b")), 1);
}

TEST_F(StatementsTest, ARawDoubleQuoteEndsTheLiteralEarly) {
  // What LiteralBody prevents: the value closes the literal and rewrites the statement.
  Execute(5, {"x\", \"y\", \"z\", 1, \"*\") --", "o", "d", 1});
  // The raw value closes the headword literal after "x", supplies the remaining columns itself and
  // comments out the rest, so a row with headword "x" is stored.
  EXPECT_EQ(Count(database_, "select count(*) from EUPHEMIZMS where EUPHEMIZM = \"x\""), 1);
  // A lone raw quote leaves the statement malformed, so the server rejects it.
  EXPECT_THROW(Execute(5, {"a\"b", "o", "d", 1}), DatabaseError);
}

TEST(StatementCatalogueTest, TextsAreTheDocumentedOnes) {
  EXPECT_EQ(statements::Catalogue().size(), 22u);
  // Each "%%" is an escaped percent sign for Format, and each "%s" is a value place.
  EXPECT_EQ(statements::SearchTerms,
            "select * from EUPHEMIZMS where upper(EUPHEMIZM collate PXW_CYRL) like \"%%%s%%\" or "
            "upper(ETIOLOGY collate PXW_CYRL) like \"%%%s%%\" order by EUPHEMIZM");
  EXPECT_EQ(text::Format(statements::SearchTerms, {"AB", "AB"}),
            "select * from EUPHEMIZMS where upper(EUPHEMIZM collate PXW_CYRL) like \"%AB%\" or "
            "upper(ETIOLOGY collate PXW_CYRL) like \"%AB%\" order by EUPHEMIZM");
  EXPECT_EQ(statements::ClearEditedMarks, "update EUPHEMIZMS set changed = \"\" where changed = \"+\"");
}

// The statements run with bound values are made from the templates a rejected one is shown as;
// these are the texts they must come to.
TEST(StatementCatalogueTest, BoundTwinsAreTheTemplatesWithParameters) {
  // The four values become `?` places, while CHANGED keeps its literal "*".
  EXPECT_EQ(statements::InsertLocalTermBound,
            "insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, CHANGED) values "
            "(?, ?, ?, ?, \"*\")");
  EXPECT_EQ(statements::SelectTermByKeyBound, "select * from EUPHEMIZMS where EUPH_UID = ?");
  // Bound turns each value place of a template into `?` at compile time, leaving the fixed literal
  // "" for CHANGED as it is.
  EXPECT_EQ(std::string_view(statements::Bound<statements::UpdateProducerTerm>),
            "update EUPHEMIZMS set EUPHEMIZM = ?, ETIOLOGY = ?, DESCRIPTION = ?, CHANGED = \"\" where EUPH_UID = ?");
  EXPECT_EQ(std::string_view(statements::Bound<statements::SearchTerms>),
            "select * from EUPHEMIZMS where upper(EUPHEMIZM collate PXW_CYRL) like \"%?%\" or "
            "upper(ETIOLOGY collate PXW_CYRL) like \"%?%\" order by EUPHEMIZM")
      << "a place inside a longer literal is bare, and \"%%\" is one \"%\"";
  // BoundLookup gives the lookup template with its trailing key place as `?`.
  EXPECT_EQ(std::string_view(statements::BoundLookup<statements::SelectSectionByKey>),
            "select * from SECTIONS where SECTION_UID = ?");
}

}  // namespace
