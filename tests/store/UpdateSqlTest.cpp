/*
 * Tests UpdateSql as the update object of a Query term list, wired as the main window wires them.
 * Edit, SetFieldText or SetFieldNull, then Post write the row through the modify statement. Plain
 * parameter names take the new field values, and OLD_-prefixed ones take the values as fetched.
 * Delete and posting a row added to an empty list go through the delete and insert statements. A
 * failed Post or a Cancel restores the fetched values. The fixture's list shows terms 1 to 3 of
 * section 0, while term 4 in section 1 stays outside it.
 */
#include "store/UpdateSql.h"

#include <gtest/gtest.h>

#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace {

using namespace store;
using store_testing::Count;
using store_testing::FirstValue;
using testing_support::TermLine;
using testing_support::ansi;

// The term list with its update object, as the main window wires them.
class UpdateSqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto file = testing_support::MakeHandbookDatabase(
        dir_, {TermLine(1, "Анамнез", "", "a", 0), TermLine(2, "Бронхит", "лат. bronchus", "b", 0),
               TermLine(3, "Вакцина", "лат. vacca – корова", "c", 0), TermLine(4, "Гастрит", "", "d", 1)});
    database_.Open(file.string());
    updateObject_.SetModifySQL(std::string(statements::ModifyTerm));
    updateObject_.SetDeleteSQL(std::string(statements::DeleteTerm));
    updateObject_.SetInsertSQL(std::string(statements::InsertTermRow));
    // The update object is attached before the list is opened.
    list_.SetUpdateObject(&updateObject_);
    list_.SetSQL(std::string(statements::SelectFirstSectionTerms));
    list_.Open();
  }

  std::string Stored(const std::string& column, int key) {
    return FirstValue(database_, "select " + column + " from EUPHEMIZMS where EUPH_UID = " + std::to_string(key));
  }

  testing_support::TempDir dir_;
  Database database_;
  UpdateSql updateObject_{database_};
  Query list_{database_};
};

TEST_F(UpdateSqlTest, PostWritesTheNewValuesKeyedByTheKeyAsFetched) {
  // Row index 1 is term 2.
  list_.MoveTo(1);
  list_.Edit();
  list_.SetFieldText("EUPHEMIZM", ansi("Бронхит острый"));
  // The lowercase field name still finds ETIOLOGY.
  list_.SetFieldText("etiology", ansi("греч. bronchos – дыхательное горло"));
  list_.SetFieldText("DESCRIPTION", ansi("Воспаление бронхов;\r\nчасто после простуды."));
  list_.SetFieldText("CHANGED", "+");
  // The where clause uses the OLD_ value 2, so term 2 changes and term 3 keeps its headword.
  list_.SetFieldText("EUPH_UID", "3");  // the where clause still uses the old key
  list_.Post();

  // A successful Post ends editing and leaves the posted values in the row buffer.
  EXPECT_FALSE(list_.IsEditing());
  EXPECT_EQ(list_.FieldByName("EUPHEMIZM").AsString(), ansi("Бронхит острый"));
  EXPECT_EQ(Stored("EUPHEMIZM", 2), ansi("Бронхит острый"));
  EXPECT_EQ(Stored("ETIOLOGY", 2), ansi("греч. bronchos – дыхательное горло"));
  EXPECT_EQ(Stored("DESCRIPTION", 2), ansi("Воспаление бронхов;\r\nчасто после простуды."));
  EXPECT_EQ(Stored("CHANGED", 2), "+");
  EXPECT_EQ(Stored("EUPHEMIZM", 3), ansi("Вакцина"));
}

TEST_F(UpdateSqlTest, ALongDescriptionIsWrittenAndReadWhole) {
  std::string description;
  // Grows the text past 70000 bytes, more than 65535.
  for (int i = 0; description.size() < 70000; ++i) description += ansi("Абзац ") + std::to_string(i) + ".\r\n";
  list_.Edit();
  list_.SetFieldText("DESCRIPTION", description);
  list_.Post();
  // Reopening the list reads the description back from the database rather than from the edit
  // buffer.
  list_.Open();
  EXPECT_EQ(list_.FieldByName("DESCRIPTION").AsString(), description);
  EXPECT_EQ(list_.FieldByName("EUPHEMIZM").AsString(), ansi("Анамнез"));
}

TEST_F(UpdateSqlTest, NullValuesAreBoundAsNull) {
  list_.MoveTo(1);
  list_.Edit();
  // The cleared field is bound as NULL rather than as an empty string.
  list_.SetFieldNull("ETIOLOGY");
  list_.Post();
  EXPECT_EQ(Count(database_, "select count(*) from EUPHEMIZMS where EUPH_UID = 2 and ETIOLOGY is null"), 1);
}

TEST_F(UpdateSqlTest, AFailedPostLeavesRowAndDatabaseAsTheyWere) {
  list_.MoveTo(0);
  list_.Edit();
  // 400 characters exceed the column width, so the modify statement fails.
  list_.SetFieldText("EUPHEMIZM", std::string(400, 'x'));  // longer than the column
  EXPECT_THROW(list_.Post(), DatabaseError);
  // The failed Post also ends editing and puts the fetched headword back, while the database keeps
  // its old value.
  EXPECT_FALSE(list_.IsEditing());
  EXPECT_EQ(list_.FieldByName("EUPHEMIZM").AsString(), ansi("Анамнез"));
  EXPECT_EQ(Stored("EUPHEMIZM", 1), ansi("Анамнез"));
}

TEST_F(UpdateSqlTest, CancelRestoresTheFetchedValues) {
  list_.Edit();
  list_.SetFieldText("EUPHEMIZM", "changed");
  list_.Cancel();
  EXPECT_EQ(list_.FieldByName("EUPHEMIZM").AsString(), ansi("Анамнез"));
  // After Cancel the row is no longer editable, so changing a field throws.
  EXPECT_THROW(list_.SetFieldText("EUPHEMIZM", "x"), DatabaseError);  // not editing any more
}

TEST_F(UpdateSqlTest, DeleteRemovesTheRowAndTheNextBecomesCurrent) {
  list_.MoveTo(1);
  // The next row, term 3, moves into index 1.
  list_.Delete();
  EXPECT_EQ(list_.RecordCount(), 2);
  EXPECT_EQ(list_.RecNo(), 1);
  EXPECT_EQ(list_.FieldByName("EUPH_UID").AsInteger(), 3);
  EXPECT_EQ(Count(database_, "select count(*) from EUPHEMIZMS where EUPH_UID = 2"), 0);

  // With nothing after it, the row before the deleted one becomes current.
  list_.Delete();  // the last row: the one before it becomes current
  EXPECT_EQ(list_.RecNo(), 0);
  EXPECT_EQ(list_.FieldByName("EUPH_UID").AsInteger(), 1);
  list_.Delete();
  // The list is empty, and RecNo reports -1.
  EXPECT_EQ(list_.RecNo(), -1);
  EXPECT_NO_THROW(list_.Delete());  // nothing left: nothing happens
  // Only term 4, from section 1, is left.
  EXPECT_EQ(Count(database_, "select count(*) from EUPHEMIZMS"), 1);
}

TEST_F(UpdateSqlTest, EditingAnEmptyListInsertsANewRow) {
  // This insert statement binds SECTION_UID from the row, unlike the fixture's insert statement.
  updateObject_.SetInsertSQL(
      "insert into EUPHEMIZMS (CHANGED, EUPHEMIZM, DESCRIPTION, SECTION_UID) "
      "values (:CHANGED, :EUPHEMIZM, :DESCRIPTION, :SECTION_UID)");
  list_.SetSQL("select * from EUPHEMIZMS where section_uid = 7");
  list_.Open();
  ASSERT_EQ(list_.RecordCount(), 0);
  // Editing an empty list first adds a blank row, so the count becomes 1.
  list_.Edit();
  EXPECT_EQ(list_.RecordCount(), 1);
  list_.SetFieldText("EUPHEMIZM", "New");
  list_.SetFieldText("DESCRIPTION", "text");
  list_.SetFieldText("CHANGED", "+");
  list_.SetFieldText("SECTION_UID", "7");
  list_.Post();
  EXPECT_EQ(Count(database_, "select count(*) from EUPHEMIZMS where SECTION_UID = 7 and CHANGED = \"+\""), 1);
}

TEST_F(UpdateSqlTest, TheTermListsOwnInsertStatementNeedsASection) {
  list_.SetSQL("select * from EUPHEMIZMS where section_uid = 7");
  list_.Open();
  list_.Edit();
  list_.SetFieldText("EUPHEMIZM", "New");
  // The fixture's insert statement is used without a SECTION_UID value; Post fails, and the added
  // row is removed.
  EXPECT_THROW(list_.Post(), DatabaseError);  // no SECTION_UID: refused rather than lost
  EXPECT_EQ(list_.RecordCount(), 0);
  EXPECT_EQ(list_.RecNo(), -1);
}

TEST_F(UpdateSqlTest, AParameterWithoutAFieldIsAnError) {
  UpdateSql update(database_);
  // NO_SUCH_FIELD names no value in the row, so Apply throws.
  update.SetModifySQL("update EUPHEMIZMS set ETIOLOGY = :NO_SUCH_FIELD where EUPH_UID = :OLD_EUPH_UID");
  const FieldValues row = {{"EUPH_UID", "1"}};
  EXPECT_THROW(update.Apply(UpdateKind::Modify, row, row), DatabaseError);
  // No insert statement is set on this object.
  EXPECT_THROW(update.Apply(UpdateKind::Insert, row, row), DatabaseError);  // no statement
}

TEST_F(UpdateSqlTest, ParameterNamesInsideQuotedTextAreNotParameters) {
  UpdateSql update(database_);
  // ":B" and 'c' sit inside a double-quoted literal and are left as text, and lowercase
  // old_euph_uid still matches the field euph_uid.
  update.SetModifySQL("update EUPHEMIZMS set ETIOLOGY = \"a :B 'c'\" where EUPH_UID = :old_euph_uid");
  const FieldValues row = {{"euph_uid", "4"}};
  update.Apply(UpdateKind::Modify, row, row);
  EXPECT_EQ(Stored("ETIOLOGY", 4), "a :B 'c'");
}

}  // namespace
