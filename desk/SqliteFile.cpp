/*
 * Wraps SQLite's C calls so that each failure shown here becomes a SqliteError carrying SQLite's
 * own text. SqliteFile owns the connection; SqliteStatement holds a reference to it, so a
 * statement should be destroyed before its file. A statement is prepared once, bound by 1-based
 * index, then stepped row by row or run to its end with Run, which resets it for reuse.
 */
#include "desk/SqliteFile.h"

#include <sqlite3.h>

namespace desk {

SqliteFile::SqliteFile(const std::filesystem::path& path) {
  // SQLITE_OPEN_URI is what lets a name beginning with "file:" be read as an SQLite URI.
  const int opened = sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
  if (opened != SQLITE_OK) {
    // On failure SQLite usually still hands back a handle holding the error text; only when it has
    // none is the bare result code turned into words.
    const std::string message = handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(opened);
    // The half-opened handle is closed before throwing, so no connection stays behind.
    sqlite3_close(handle_);
    handle_ = nullptr;
    throw SqliteError(path.string() + ": " + message);
  }
  // Another copy of the program on the same handbook writes now and then; wait for it briefly.
  sqlite3_busy_timeout(handle_, 2000);
}

SqliteFile::~SqliteFile() { sqlite3_close(handle_); }

void SqliteFile::Execute(std::string_view sql) {
  char* error = nullptr;
  // Each ";"-separated statement runs in turn, stopping at the first failure, whose text SQLite
  // allocates and sqlite3_free releases.
  if (sqlite3_exec(handle_, std::string(sql).c_str(), nullptr, nullptr, &error) == SQLITE_OK) return;
  const std::string message = error ? error : sqlite3_errmsg(handle_);
  sqlite3_free(error);
  throw SqliteError(message);
}

void SqliteFile::Fail(std::string_view what) const {
  // Reads the connection's latest error, so it must follow the failing call before another call
  // replaces that text.
  throw SqliteError(std::string(what) + ": " + sqlite3_errmsg(handle_));
}

SqliteStatement::SqliteStatement(SqliteFile& file, std::string_view sql) : file_(file) {
  // The length is passed, so `sql` need not end in a zero byte; a failure names the statement text
  // itself.
  if (sqlite3_prepare_v2(file.Handle(), sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
    file.Fail(sql);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) file_.Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
  if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) file_.Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view utf8) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the view may end with this call.
  if (sqlite3_bind_text(statement_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    file_.Fail("bind");
  return *this;
}

bool SqliteStatement::Step() {
  // Any result other than a row or the end, such as busy after the two-second wait, throws with
  // the statement's SQL.
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  file_.Fail(sqlite3_sql(statement_));
}

void SqliteStatement::Run() {
  while (Step()) {
  }
  // Ready to run again with new values; the bound ones stay.
  sqlite3_reset(statement_);
}

std::int64_t SqliteStatement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

double SqliteStatement::Real(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqliteStatement::Text(int column) const {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // The byte count keeps zero bytes inside the text; a NULL column gives an empty string.
  return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

}  // namespace desk
