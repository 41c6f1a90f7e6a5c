#pragma once
// A query object: one statement text; opening a select fetches every row into memory (or, with
// SetFirstRows, the first rows, the rest when asked for), opening any other statement executes
// it. Replacing the text closes the query; so does the end of the
// transaction. Opening while disconnected first connects with the database's current name.
//
// Rows are kept compactly as text (integers as decimal text); fields are found by name without
// regard to case. The current row is 0-based, -1 when there is no row. A blob's text (an article)
// is read from the store the first time it is asked for, within the transaction that fetched the
// rows; it is the text the row had when fetched. A row both created and changed in the open
// transaction (nothing committed in between) may have lost that text: reading it throws
// DatabaseError. The program commits every article it adds at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/Field.h"
#include "store/FieldValues.h"

namespace store {

class Database;
class DataSource;
class UpdateSql;

class Query {
 public:
  explicit Query(Database& database);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  void SetSQL(std::string sql);
  const std::string& SQL() const;

  // Whether opening reads every text blob's text along with its row (up to 32,765 bytes; longer
  // ones are still read when asked for), for a caller that reads them all, like the change
  // document; otherwise, the default, a text is read when first asked for. Takes effect on Open.
  void SetBlobsWithRows(bool withRows);

  // Whether opening fetches only the first `rows` rows and keeps the rest to be fetched by
  // FetchMore or FetchAll (0, the default: every row on opening). A list shows its first screen
  // at once that way, however long it is. Takes effect on Open; texts read with the rows
  // (SetBlobsWithRows) are always fetched at once.
  void SetFirstRows(int rows);
  // Rows still to be fetched: the cursor is open. The transaction's end closes it with the query.
  bool Fetching() const;
  // Fetches up to `rows` more rows (views hear them appended); returns how many there were. On an
  // error the query closes (views hear the reset) and the error propagates.
  int FetchMore(int rows);
  // Fetches every row left.
  void FetchAll();
  // Fetches the rows at the list's end: after a jump (SkipTo), the second cursor's, its gap left to
  // come; otherwise every row left.
  void FetchListEnd();

  // A jump far into a list whose rows are still arriving. `sql` is the list's own statement
  // narrowed to its rows from row `row` on, in the same order: a second cursor that gives row `row`
  // first. Rows between those fetched and `row` become a gap: fetched when asked for (Text, a
  // look-up, an edit) or by FetchMore. When the first cursor reaches the second's first row the
  // two make one list again; where `row` was not that row's true number, views hear the rows that
  // come in or leave before it. Fetches up to `rows` rows with the second cursor and returns
  // whether there was any; an earlier gap goes first (views hear its rows leave).
  bool SkipTo(int row, const std::string& sql, int rows);
  // The rows fetched are [0, GapStart()) and [GapEnd(), RecordCount()); without a gap both are
  // RecordCount().
  int GapStart() const;
  int GapEnd() const;
  bool RowFetched(int row) const { return row < GapStart() || row >= GapEnd(); }

  // Prepares the statement now rather than at the first Open: the engine reads the metadata of the
  // tables it names then, once for the attachment. SetSQL with the same text keeps it prepared.
  void Prepare();
  void Open();
  // The same with the statement's "?" parameters bound to `values` in order: one prepared
  // statement serves a look-up by many keys.
  void Open(const ParameterValues& values);
  void Close();
  bool IsOpen() const;

  int RecordCount() const;  // the rows fetched so far, a gap's rows included
  int RecNo() const;
  void MoveTo(int row);  // clamped to the rows there are, fetching up to `row` first
  void First();
  void Next();
  bool Eof() const;  // true after Next() past the last row, or when there are no rows

  int FieldCount() const;
  const std::string& FieldName(int column) const;
  int FieldIndex(std::string_view name) const;  // -1 when there is no such column
  Field FieldByName(std::string_view name) const;  // throws DatabaseError for an unknown name
  std::string_view Text(int row, int column) const;  // "" for NULL
  bool IsNull(int row, int column) const;

  // Editing the current row; written back by the update object on Post().
  void SetUpdateObject(UpdateSql* updateObject);
  void Edit();  // on an empty list this starts a new row (written by the insert statement)
  bool IsEditing() const;
  void SetFieldText(std::string_view name, std::string_view value);
  void SetFieldNull(std::string_view name);
  void Post();    // on failure the row keeps its values as fetched and the error propagates
  void Cancel();
  void Delete();  // the update object's delete statement, then the row leaves the list

  // The row's values as they are now and as they were fetched (or last posted).
  FieldValues CurrentValues() const;
  FieldValues OriginalValues() const;

  struct Impl;

 private:
  friend class DataSource;
  void AttachDataSource(DataSource* source);
  void DetachDataSource(DataSource* source);
  std::unique_ptr<Impl> impl_;
};

}  // namespace store
