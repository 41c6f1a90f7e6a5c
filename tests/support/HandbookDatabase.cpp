/*
 * Builds handbook database files for tests inside a temporary folder, in one of three ways:
 * copying an empty database the build prepared and then loading data statements into it, copying
 * the prepared demo database, or running db/schema.sql itself. RefuseTermDeletes opens a finished
 * file and adds an exception and a before-delete trigger on EUPHEMIZMS.
 */
#include "tests/support/HandbookDatabase.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "store/CreateHandbookDatabase.h"
#include "store/Database.h"
#include "store/SqlExecutor.h"

namespace testing_support {
namespace {

// Creates any folders that fileName names, so "DB/HANDBOOK.GDB" makes dir/DB first and the copy or
// the new database has a parent folder to go into.
std::filesystem::path NewFile(const TempDir& dir, const std::string& fileName) {
  std::filesystem::path file = dir.path() / fileName;
  std::filesystem::create_directories(file.parent_path());
  return file;
}

}  // namespace

std::filesystem::path DatabaseSourceFolder() {
  return std::filesystem::path(HANDBOOK_SOURCE_DIR) / "db";
}

std::filesystem::path MakeHandbookDatabase(const TempDir& dir, const std::vector<std::string>& dataLines,
                                           const std::string& fileName) {
  // copy_file below runs with default options, so a second call with the same fileName in the same
  // dir throws instead of overwriting the first database.
  const std::filesystem::path file = NewFile(dir, fileName);
  // Copying the file takes a hundredth of the time running the schema takes.
  std::filesystem::copy_file(HANDBOOK_SCHEMA_DATABASE, file);
  // A failed load deletes the half-filled copy and rethrows the same exception. The error_code
  // overload of remove keeps a failed deletion from replacing that exception.
  try {
    store::LoadHandbookData(file, dataLines);
  } catch (...) {
    std::error_code error;
    std::filesystem::remove(file, error);
    throw;
  }
  return file;
}

std::filesystem::path MakeDemoHandbookDatabase(const TempDir& dir, const std::string& fileName) {
  const std::filesystem::path file = NewFile(dir, fileName);
  std::filesystem::copy_file(HANDBOOK_DEMO_DATABASE, file);
  return file;
}

std::filesystem::path CreateHandbookDatabaseFromSchema(const TempDir& dir, const std::vector<std::string>& dataLines,
                                                       const std::string& fileName) {
  const std::filesystem::path schemaFile = DatabaseSourceFolder() / "schema.sql";
  std::ifstream schema(schemaFile, std::ios::binary);
  if (!schema) throw std::runtime_error("cannot read " + schemaFile.string());
  std::ostringstream schemaText;
  // The schema is read whole in binary mode, so its text reaches the store byte for byte.
  schemaText << schema.rdbuf();

  const std::filesystem::path file = NewFile(dir, fileName);
  store::CreateHandbookDatabaseFromText(file, schemaText.str(), {}, dataLines);
  return file;
}

void RefuseTermDeletes(const std::filesystem::path& file) {
  store::Database database;
  database.Open(file.string());
  store::SqlExecutor executor(database);
  // The exception is created and committed before the trigger that raises it by name.
  for (const char* statement :
       {"create exception TERM_DELETES_REFUSED \"Terms are not deleted here\"",
        "create trigger EUPHEMIZMS_KEEP for EUPHEMIZMS before delete as begin exception TERM_DELETES_REFUSED; end"}) {
    executor.SetSQL(statement);
    executor.ExecQuery();
    database.Commit();
  }
}

}  // namespace testing_support
