/*
 * Checks the texts of the statements that apply an update to the handbook store, then runs them
 * against a real handbook. Each category is looked up by its key and gets an insert when absent,
 * an update when its stored name differs, and a statement that changes nothing when the names
 * match. Each term is looked up and gets an insert, or an update when known. Values go inside
 * double quotes as they stand, and a statement the store rejects is reported by its own text while
 * the rest still runs.
 */
#include "exchange/UpdateStatements.h"

#include <gtest/gtest.h>

#include "exchange/UpdateDocumentReader.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "text/Cp1251.h"
#include "tests/support/UpdateDocumentBuilder.h"

namespace {

using exchange::ProducerCategory;
using exchange::ProducerTerm;

// What the store runs: the change templates with their values bound, made from those templates.
TEST(UpdateStatements, BoundFormsAreTheTemplatesWithParameters) {
  namespace bound = exchange::bound_statements;
  // Placeholders run in the order of the literal forms: name before key for categories, and title,
  // etiology, description, category key, term key for terms.
  EXPECT_EQ(bound::SelectSectionByKey, "select * from SECTIONS where SECTION_UID = ?");
  EXPECT_EQ(bound::InsertSection, "insert into SECTIONS (SECTION_NAME, SECTION_UID) values (?, ?)");
  EXPECT_EQ(bound::UpdateSectionName, "update SECTIONS set SECTION_NAME = ? where SECTION_UID = ?");
  EXPECT_EQ(bound::InsertProducerTerm,
            "insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, EUPH_UID) values (?, ?, ?, ?, ?)");
  EXPECT_EQ(bound::UpdateProducerTerm,
            "update EUPHEMIZMS set EUPHEMIZM = ?, ETIOLOGY = ?, DESCRIPTION = ?, CHANGED = \"\" where EUPH_UID = ?");
}

TEST(UpdateStatements, CategoryStatementsCarryTheReceivedTexts) {
  const ProducerCategory category{"12", text::Utf8ToCp1251("Кардиология")};
  // The look-up puts the key unquoted after the equals sign, while the insert quotes both values.
  EXPECT_EQ(exchange::CategoryLookupStatement(category), "select * from SECTIONS where SECTION_UID = 12");
  // The stored name is compared after trimming blanks and control characters from its ends. Letter
  // case and inner blanks still count, and an equal name gives "select 0 from SECTIONS", which
  // changes nothing.
  const struct {
    const char* name;
    std::optional<std::string> stored;
    std::string statement;
  } cases[] = {
      {"not stored", std::nullopt,
       text::Utf8ToCp1251("insert into SECTIONS (SECTION_NAME, SECTION_UID) values (\"Кардиология\", \"12\")")},
      {"stored alike", category.name, "select 0 from SECTIONS"},
      {"stored with blanks and control characters around", "  \t" + category.name + " \r\n",
       "select 0 from SECTIONS"},
      {"stored in other letter case", text::Utf8ToCp1251("КАРДИОЛОГИЯ"),
       text::Utf8ToCp1251("update SECTIONS set SECTION_NAME = \"Кардиология\" where SECTION_UID = 12")},
      {"stored with a blank inside", text::Utf8ToCp1251("Кардио логия"),
       text::Utf8ToCp1251("update SECTIONS set SECTION_NAME = \"Кардиология\" where SECTION_UID = 12")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exchange::CategoryChangeStatement(category, c.stored), c.statement);
  }
}

// The received name is compared as it came: blanks around it make it differ from the stored one.
TEST(UpdateStatements, AReceivedNameWithBlanksAroundIsWrittenAsItCame) {
  // Trimming applies to the stored name only, so " Name " differs from stored "Name" and the
  // update carries the blanks.
  EXPECT_EQ(exchange::CategoryChangeStatement({"3", " Name "}, std::string("Name")),
            "update SECTIONS set SECTION_NAME = \" Name \" where SECTION_UID = 3");
}

// The insert quotes all five values, keys included and signs kept as typed. The update quotes the
// three texts, sets CHANGED to an empty string, leaves SECTION_UID alone and puts the key
// unquoted.
TEST(UpdateStatements, TermStatementsCarryTheValuesAsTheyStand) {
  const struct {
    const char* name;
    ProducerTerm term;
    bool known;
    std::string statement;
  } cases[] = {
      {"new", {"101", "7", "Alpha", "Greek", "a\n\rb"}, false,
       "insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, EUPH_UID) values "
       "(\"Alpha\", \"Greek\", \"a\n\rb\", \"7\", \"101\")"},
      {"known", {"101", "7", "Alpha", "Greek", "a\n\rb"}, true,
       "update EUPHEMIZMS set EUPHEMIZM = \"Alpha\", ETIOLOGY = \"Greek\", DESCRIPTION = \"a\n\rb\", "
       "CHANGED = \"\" where EUPH_UID = 101"},
      {"empty values, signed keys", {"+5", "-1", "", "", ""}, false,
       "insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, EUPH_UID) values "
       "(\"\", \"\", \"\", \"-1\", \"+5\")"},
      {"quotes and percent signs unescaped", {"9", "0", "50% \"x\"", "%s", "%%"}, true,
       "update EUPHEMIZMS set EUPHEMIZM = \"50% \"x\"\", ETIOLOGY = \"%s\", DESCRIPTION = \"%%\", "
       "CHANGED = \"\" where EUPH_UID = 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exchange::TermLookupStatement(c.term), "select * from EUPHEMIZMS where EUPH_UID = " + c.term.uid);
    const std::string statement = exchange::TermChangeStatement(c.term, c.known);
    EXPECT_EQ(statement, c.statement);
    // The failure message for a statement is that statement's text, unchanged.
    EXPECT_EQ(exchange::FailedUpdateStatementMessage(statement), c.statement);
  }
}

// The statements run against a real handbook the way the download applies a document: a look-up,
// then the change statement it decides on; a rejected statement is reported and the run goes on.
class ApplyingUpdateStatements : public ::testing::Test {
 protected:
  // Category 1's name has blanks around it and category 2's is in lower case; term 10 sits in
  // category 2 and term 11 in category 0.
  void SetUp() override {
    using testing_support::SectionLine;
    using testing_support::TermLine;
    const auto file = testing_support::MakeHandbookDatabase(
        dir_, {SectionLine(0, "Общие"), SectionLine(1, "  Хирургия "), SectionLine(2, "терапия"),
               TermLine(10, "Старый", "старое", "было", 2, "+"), TermLine(11, "Нетронутый", "", "x", 0)});
    database_.Open(file.string());
  }

  // Categories go first, then terms. A category's stored name is SECTION_NAME of the found row, or
  // none when the look-up gives no row. A term counts as known when its look-up gives any row.
  void Apply(const exchange::UpdateDocument& document) {
    for (const ProducerCategory& category : document.categories) {
      store::Query lookup(database_);
      lookup.SetSQL(exchange::CategoryLookupStatement(category));
      lookup.Open();
      const std::optional<std::string> stored =
          lookup.RecordCount() == 0 ? std::nullopt : std::optional(lookup.FieldByName("SECTION_NAME").AsString());
      Execute(exchange::CategoryChangeStatement(category, stored));
    }
    for (const ProducerTerm& term : document.terms) {
      store::Query lookup(database_);
      lookup.SetSQL(exchange::TermLookupStatement(term));
      lookup.Open();
      Execute(exchange::TermChangeStatement(term, lookup.RecordCount() > 0));
    }
  }

  // A DatabaseError is caught and the statement's message recorded, so one rejected statement does
  // not stop the run.
  void Execute(const std::string& statement) {
    store::SqlExecutor executor(database_);
    executor.SetSQL(statement);
    try {
      executor.ExecQuery();
    } catch (const store::DatabaseError&) {
      failures_.push_back(exchange::FailedUpdateStatementMessage(statement));
    }
  }

  // Returns the first field of the first row as text, or "<no row>" when the query gives none.
  std::string Value(const std::string& sql) {
    store::Query query(database_);
    query.SetSQL(sql);
    query.Open();
    return query.RecordCount() == 0 ? "<no row>" : std::string(query.Text(0, 0));
  }

  // Declared before database_, so the folder is made before the database is opened and removed
  // only after the database is destroyed.
  testing_support::TempDir dir_;
  store::Database database_;
  std::vector<std::string> failures_;
};

// Category 1 is kept because its stored name trims to the received one. Category 2 is renamed
// because letter case differs, and category 3 is added. Term 11 is there because a document
// without terms reads as invalid data.
TEST_F(ApplyingUpdateStatements, CategoriesAreAddedRenamedOrKept) {
  exchange_test::UpdateDocumentBuilder b;
  b.categories = {{"1", text::Utf8ToCp1251("Хирургия")},
                  {"2", text::Utf8ToCp1251("Терапия")},
                  {"3", text::Utf8ToCp1251("Новая")}};
  b.terms = {{"11", "0", text::Utf8ToCp1251("Нетронутый"), "", "x"}};
  Apply(exchange::ReadUpdateDocument(b.Signed()));
  EXPECT_TRUE(failures_.empty());
  EXPECT_EQ(Value("select SECTION_NAME from SECTIONS where SECTION_UID = 1"), text::Utf8ToCp1251("  Хирургия "));
  EXPECT_EQ(Value("select SECTION_NAME from SECTIONS where SECTION_UID = 2"), text::Utf8ToCp1251("Терапия"));
  EXPECT_EQ(Value("select SECTION_NAME from SECTIONS where SECTION_UID = 3"), text::Utf8ToCp1251("Новая"));
}

// Known term 10 takes the new texts, gets CHANGED cleared and stays in category 2 although the
// document names 5. New term 20 is inserted in category 5 with CHANGED left null.
TEST_F(ApplyingUpdateStatements, TermsTakeTheProducersTextsAndKnownOnesKeepTheirCategory) {
  exchange_test::UpdateDocumentBuilder b;
  b.categories = {{"5", "Fresh"}};
  b.terms = {{"10", "5", "New title", "new origin", "a<br />b"}, {"20", "5", "Brand new", "", "c"}};
  Apply(exchange::ReadUpdateDocument(b.Signed()));
  EXPECT_TRUE(failures_.empty());
  EXPECT_EQ(Value("select EUPHEMIZM from EUPHEMIZMS where EUPH_UID = 10"), "New title");
  EXPECT_EQ(Value("select ETIOLOGY from EUPHEMIZMS where EUPH_UID = 10"), "new origin");
  EXPECT_EQ(Value("select DESCRIPTION from EUPHEMIZMS where EUPH_UID = 10"), "a\n\rb");
  EXPECT_EQ(Value("select CHANGED from EUPHEMIZMS where EUPH_UID = 10"), "");
  EXPECT_EQ(Value("select SECTION_UID from EUPHEMIZMS where EUPH_UID = 10"), "2");
  EXPECT_EQ(Value("select SECTION_UID from EUPHEMIZMS where EUPH_UID = 20"), "5");
  EXPECT_EQ(Value("select count(*) from EUPHEMIZMS where EUPH_UID = 20 and CHANGED is null"), "1");
}

// The quotes in term 30's title close its quoted value early, so the store rejects that insert.
// The failure holds the statement text, term 30 has no row, and term 31 is still inserted.
TEST_F(ApplyingUpdateStatements, ARejectedStatementIsReportedAsItsTextAndTheRestApplies) {
  exchange_test::UpdateDocumentBuilder b;
  b.categories = {{"0", text::Utf8ToCp1251("Общие")}};
  b.terms = {{"30", "0", "Says \"hi\"", "", "d"}, {"31", "0", "After", "", "e"}};
  Apply(exchange::ReadUpdateDocument(b.Signed()));
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0],
            "insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, EUPH_UID) values "
            "(\"Says \"hi\"\", \"\", \"d\", \"0\", \"30\")");
  EXPECT_EQ(Value("select EUPHEMIZM from EUPHEMIZMS where EUPH_UID = 30"), "<no row>");
  EXPECT_EQ(Value("select EUPHEMIZM from EUPHEMIZMS where EUPH_UID = 31"), "After");
}

}  // namespace
