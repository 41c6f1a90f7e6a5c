#pragma once
// One SQLite database file held open, and its statements. Every failure throws SqliteError with
// SQLite's own message.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace desk {

class SqliteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqliteFile;

// A prepared statement: bind, step through the rows, read the columns (texts as UTF-8).
class SqliteStatement {
 public:
  SqliteStatement(SqliteFile& file, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, double value);
  SqliteStatement& Bind(int index, std::string_view utf8);
  // True while there is a row to read.
  bool Step();
  // Runs a statement without rows to its end; it can then be bound and run again.
  void Run();
  std::int64_t Integer(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;

 private:
  SqliteFile& file_;
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteFile {
 public:
  // Opens the file, creating it when it is missing; a name beginning with "file:" is an SQLite URI
  // (an attached database's name too).
  explicit SqliteFile(const std::filesystem::path& path);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Runs statements without parameters or rows (";"-separated).
  void Execute(std::string_view sql);

  sqlite3* Handle() const { return handle_; }
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  sqlite3* handle_ = nullptr;
};

}  // namespace desk
