/*
 * Checks that a DataSource over a query passes the query's list events on to its subscribers:
 * resets on open and close, moves of the current row, edits and deletions, and nothing once
 * unsubscribed. The test builds a handbook with three terms and gives the query an UpdateSql
 * carrying the modify and delete statements. It subscribes callbacks that each record their event
 * as a string. It then drives the query through a fixed sequence and compares the whole recorded
 * list at once.
 */
#include "store/DataSource.h"

#include <gtest/gtest.h>

#include "store/Database.h"
#include "store/LocateRow.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "store/UpdateSql.h"
#include "tests/support/StoreTesting.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace {

using namespace store;
using testing_support::TermLine;

// A grid model stays in step with the term list only through these announcements.
TEST(DataSourceTest, AnnouncesMovesAndChangesOfTheList) {
  testing_support::TempDir dir;
  const auto file = testing_support::MakeHandbookDatabase(
      dir, {TermLine(1, "A", "", "a", 0), TermLine(2, "B", "", "b", 0), TermLine(3, "C", "", "c", 0)});
  Database database;
  database.Open(file.string());
  Query list(database);
  UpdateSql updateObject(database);
  updateObject.SetModifySQL(std::string(statements::ModifyTerm));
  updateObject.SetDeleteSQL(std::string(statements::DeleteTerm));
  list.SetUpdateObject(&updateObject);
  DataSource source(list);
  EXPECT_EQ(&source.DataSet(), &list);

  std::vector<std::string> heard;
  // The returned id is what Unsubscribe takes later. rowsInserted and rowsRemoved record only
  // their first row, so the expected list shows one number for them.
  const int id = source.Subscribe({
      .listReset = [&] { heard.push_back("reset " + std::to_string(list.RecordCount())); },
      .rowMoved = [&](int row) { heard.push_back("moved " + std::to_string(row)); },
      .rowChanged = [&](int row) { heard.push_back("changed " + std::to_string(row)); },
      .rowsInserted = [&](int first, int) { heard.push_back("inserted " + std::to_string(first)); },
      .rowsRemoved = [&](int first, int) { heard.push_back("removed " + std::to_string(first)); },
      .rowsAppended = [&](int first, int last) {
        heard.push_back("appended " + std::to_string(first) + ".." + std::to_string(last));
      },
  });

  list.SetSQL(std::string(statements::SelectFirstSectionTerms));
  list.Open();
  // C is the third row, so locating it is heard as moved 2; row numbers here count from zero.
  LocateRow(list, "EUPHEMIZM", "C");
  list.MoveTo(2);  // already there: no announcement
  list.Edit();
  list.SetFieldText("ETIOLOGY", "x");
  list.Post();
  // Deleting row 1 is heard as removed 1 followed by moved 1, since another row becomes current at
  // that position.
  list.MoveTo(1);
  list.Delete();
  database.Commit();  // the end of the transaction closes the list
  // The commit closed the list, heard as reset 0; opening again gives reset 2 for the two rows
  // left.
  list.Open();
  list.Open();        // re-querying an open list: one announcement, with the new rows
  EXPECT_EQ(heard, (std::vector<std::string>{"reset 3", "moved 2", "changed 2", "moved 1", "removed 1",
                                             "moved 1", "reset 0", "reset 2", "reset 2"}));

  source.Unsubscribe(id);
  heard.clear();
  // Opening an open list would otherwise announce a reset, so silence shows the callbacks were
  // dropped.
  list.Open();
  EXPECT_TRUE(heard.empty());
}

}  // namespace
