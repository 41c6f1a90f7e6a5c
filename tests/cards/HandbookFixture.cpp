/*
 * Builds a handbook database in a temporary folder with three sections and five terms, opens it,
 * lists section 1 and creates the article editor on that handbook. Tests then move the term list
 * with LoadSection and GoTo, and read single values either in the program's own transaction or
 * through a second connection that sees only committed data.
 */
#include "tests/cards/HandbookFixture.h"

#include "store/LocateRow.h"
#include "store/QuoteLiteral.h"
#include "store/Statements.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace cards_testing {
namespace {

using testing_support::SectionLine;
using testing_support::TermLine;

}  // namespace

HandbookFixture::HandbookFixture() {
  // Settings go to a "config" subfolder, apart from the database file in the same temporary
  // folder.
  environment_.Set("XDG_CONFIG_HOME", (dir_.path() / "config").string());
  // Gastritis has trailing spaces in all three fields. Ulcer carries the extra "*" mark, and
  // kEmptySection gets no terms.
  databaseFile_ = testing_support::MakeHandbookDatabase(
      dir_, {
                SectionLine(0, "Общие термины"),
                SectionLine(1, "Гастроэнтерология"),
                SectionLine(kEmptySection, "Пустой раздел"),
                TermLine(kGastritis, "Гастрит  ", "греч. gaster – желудок  ", "воспаление желудка.  ", 1),
                TermLine(kGastroptosis, "Гастроптоз", "", "опущение желудка.", 1),
                TermLine(kStomach, "Желудок", "", "См. Гастрит.", 1),
                TermLine(kUlcer, "Язва", "", "Дефект слизистой.", 1, "*"),
                TermLine(kGeneral, "Аллергия", "", "Повышенная чувствительность.", 0),
            });
  // The database is opened before section 1 is listed, and the editor is created last, on the
  // handbook that is ready by then.
  database_.Open(databaseFile_.string());
  LoadSection(1);
  editor_ = std::make_unique<cards::ArticleEditor>(handbook_);
}

// Resetting in the destructor body frees the editor before any member is destroyed, including
// handbook_.
HandbookFixture::~HandbookFixture() { editor_.reset(); }

void HandbookFixture::LoadSection(int section) {
  handbook_.ListCategory(section);
}

void HandbookFixture::GoTo(int euphUid) {
  ASSERT_TRUE(handbook_.MoveToKey(euphUid));
}

std::string HandbookFixture::CommittedValue(const std::string& sql) const {
  store::Database other;
  // A separate Database on the same file, so uncommitted changes on handbook_'s connection are not
  // seen.
  other.Open(databaseFile_.string());
  store::Query query(other);
  query.SetSQL(sql);
  query.Open();
  // Returns the first column of the first row, or the text "(no row)" when the query yields
  // nothing.
  return query.RecordCount() == 0 ? std::string("(no row)") : std::string(query.Text(0, 0));
}

std::string HandbookFixture::Value(const std::string& sql) {
  store::Query query(database_);
  query.SetSQL(sql);
  query.Open();
  return query.RecordCount() == 0 ? std::string("(no row)") : std::string(query.Text(0, 0));
}

int HandbookFixture::Count(const std::string& where) {
  // count(*) always yields one row, so stoi never receives "(no row)".
  return std::stoi(Value("select count(*) from EUPHEMIZMS where " + where));
}

}  // namespace cards_testing
