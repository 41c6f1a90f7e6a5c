/*
 * Creates the desk's editors table, the journal table, the journal's number generator, and the
 * exception and two triggers that stop journal rows from being changed or deleted, one statement
 * at a time. EDITORS is the only object probed: when it is there, all the others are taken to be
 * there too.
 */
#include "producer/desk/DeskTables.h"

#include <string>
#include <string_view>

#include "store/Database.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"

namespace producer::desk {
namespace {

// Order matters: each trigger names the JOURNAL table and the exception, so both are made before
// it.
constexpr std::string_view kDeskTables[] = {
    "create table EDITORS (NAME varchar(64) not null primary key, PASSWORD_HASH varchar(128) not null, "
    "ADDED_AT timestamp not null)",
    // EDITOR is kept as text: the record outlives an editor removed later.
    "create table JOURNAL (ENTRY_ID integer not null primary key, ENTERED_AT timestamp not null, "
    "EDITOR varchar(64) not null, ACTION varchar(20) not null, SET_ID integer, TERM_NO integer, "
    "EUPH_UID integer, NOTE varchar(2000))",
    "create generator GEN_JOURNAL",
    "create exception JOURNAL_IS_ADDED_TO_ONLY \"The journal is only ever added to\"",
    "create trigger JOURNAL_NO_UPDATE for JOURNAL before update as begin exception JOURNAL_IS_ADDED_TO_ONLY; end",
    "create trigger JOURNAL_NO_DELETE for JOURNAL before delete as begin exception JOURNAL_IS_ADDED_TO_ONLY; end",
};

bool HasTable(store::Database& database, const char* name) {
  store::Query query(database);
  query.SetSQL("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?");
  query.Open({std::string(name)});
  // The count(*) column comes back under the name COUNT; any row for the name means the table is
  // there.
  return query.FieldByName("COUNT").AsInteger() > 0;
}

}  // namespace

void EnsureDeskTables(store::Database& database) {
  if (HasTable(database, "EDITORS")) return;
  for (std::string_view statement : kDeskTables) {
    store::SqlExecutor executor(database);
    executor.SetSQL(std::string(statement));
    executor.ExecQuery();
    // Each statement is committed before the next one runs, so later statements can refer to the
    // objects made before them.
    database.Commit();
  }
}

}  // namespace producer::desk
