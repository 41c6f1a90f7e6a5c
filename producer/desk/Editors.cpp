/*
 * Manages editor accounts and the journal in the database. Names arrive in UTF-8 and are stored
 * and compared in CP1251 once EditorNameFault has accepted them. Passwords are stored only as
 * hashes made by HashPassword and are checked with PasswordMatches. Adding, changing and removing
 * an editor each commit their own statement; the password check, the readers and AddJournalEntry
 * leave the transaction to the caller.
 */
#include "producer/desk/Editors.h"

#include <stdexcept>

#include "producer/desk/PasswordHash.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"
#include "text/Cp1251.h"
#include "text/AnsiCase.h"

namespace producer::desk {
namespace {

// Counted in bytes; EditorPasswordMatches refuses longer input without hashing it.
constexpr std::size_t kLongestPassword = 1024;

// Executes without committing; each caller decides when its work is committed.
void Run(store::Database& database, const char* sql, const store::ParameterValues& values) {
  store::SqlExecutor executor(database);
  executor.SetSQL(sql);
  executor.ExecQuery(values);
}

bool Exists(store::Database& database, const std::string& cp1251Name) {
  store::Query query(database);
  query.SetSQL("select count(*) from EDITORS where NAME = ?");
  query.Open({cp1251Name});
  return query.FieldByName("COUNT").AsInteger() > 0;
}

std::string CheckedName(const std::string& name) {
  if (const auto fault = EditorNameFault(name)) throw std::invalid_argument(*fault);
  return text::Utf8ToCp1251(name);
}

void CheckPassword(const std::string& password) {
  // Counts bytes: four Cyrillic letters in UTF-8 make 8 bytes and pass.
  if (password.size() < 8) throw std::invalid_argument("the password needs at least 8 characters");
  if (password.size() > kLongestPassword) throw std::invalid_argument("the password is longer than 1024 bytes");
}

std::optional<int> OptionalNumber(const store::Query& query, const char* column) {
  const auto& field = query.FieldByName(column);
  if (field.IsNull()) return std::nullopt;
  return field.AsInteger();
}

}  // namespace

std::optional<std::string> EditorNameFault(const std::string& name) {
  if (name.empty()) return "an editor's name cannot be empty";
  const std::string cp1251 = text::Utf8ToCp1251(name);
  // A name that does not come back unchanged from CP1251 holds characters the code page cannot
  // hold, and is refused.
  if (text::Cp1251ToUtf8(cp1251) != name) return "an editor's name must be letters of Russian or Latin, digits, '.', '-' or '_'";
  // Checked on the CP1251 bytes, one per character, to fit the varchar(64) column.
  if (cp1251.size() > 64) return "an editor's name has at most 64 characters";
  for (const char c : cp1251) {
    const auto byte = static_cast<unsigned char>(c);
    // A byte whose upper and lower forms differ counts as a letter, so 'Ж' or 'q' pass while '@',
    // a space or '+' do not; digits are checked by range.
    const bool letterOrDigit = text::AnsiUpperChar(c) != text::AnsiLowerChar(c) || (byte >= '0' && byte <= '9');
    if (!letterOrDigit && c != '.' && c != '-' && c != '_')
      return "an editor's name must be letters of Russian or Latin, digits, '.', '-' or '_'";
  }
  return std::nullopt;
}

void AddEditor(store::Database& database, const std::string& name, const std::string& password) {
  const std::string cp1251 = CheckedName(name);
  CheckPassword(password);
  // The check gives a readable message; the primary key on NAME would refuse the duplicate as
  // well.
  if (Exists(database, cp1251)) throw std::invalid_argument("there is an editor " + name + " already");
  Run(database, "insert into EDITORS (NAME, PASSWORD_HASH, ADDED_AT) values (?, ?, current_timestamp)",
      {cp1251, HashPassword(password)});
  database.Commit();
}

void SetEditorPassword(store::Database& database, const std::string& name, const std::string& password) {
  const std::string cp1251 = CheckedName(name);
  CheckPassword(password);
  if (!Exists(database, cp1251)) throw std::invalid_argument("there is no editor " + name);
  Run(database, "update EDITORS set PASSWORD_HASH = ? where NAME = ?", {HashPassword(password), cp1251});
  database.Commit();
}

void RemoveEditor(store::Database& database, const std::string& name) {
  const std::string cp1251 = CheckedName(name);
  if (!Exists(database, cp1251)) throw std::invalid_argument("there is no editor " + name);
  Run(database, "delete from EDITORS where NAME = ?", {cp1251});
  database.Commit();
}

bool EditorPasswordMatches(store::Database& database, const std::string& name, const std::string& password) {
  // A name that could not be stored, or a password that is too long, is refused without a query or
  // a hash.
  if (EditorNameFault(name) || password.size() > kLongestPassword) return false;
  store::Query query(database);
  query.SetSQL("select PASSWORD_HASH from EDITORS where NAME = ?");
  query.Open({text::Utf8ToCp1251(name)});
  if (query.Eof()) {
    // As long as a wrong password, so that the time does not tell which names exist.
    PasswordMatches(HashPassword("no such editor"), password);
    return false;
  }
  return PasswordMatches(query.FieldByName("PASSWORD_HASH").AsString(), password);
}

std::vector<std::string> EditorNames(store::Database& database) {
  store::Query query(database);
  query.SetSQL("select NAME from EDITORS order by NAME");
  query.Open();
  std::vector<std::string> names;
  for (query.First(); !query.Eof(); query.Next()) names.push_back(text::Cp1251ToUtf8(query.FieldByName("NAME").AsString()));
  return names;
}

bool EditorExists(store::Database& database, const std::string& name) {
  // A name that EditorNameFault refuses cannot be in the table, so it is reported missing without
  // a query.
  return !EditorNameFault(name) && Exists(database, text::Utf8ToCp1251(name));
}

void AddJournalEntry(store::Database& database, const JournalEntry& entry) {
  // Empty optionals become SQL NULLs in SET_ID, TERM_NO and EUPH_UID.
  const auto number = [](const std::optional<int>& value) -> std::optional<std::string> {
    if (!value) return std::nullopt;
    return std::to_string(*value);
  };
  // ENTRY_ID comes from the generator, so it grows with each entry and JournalEntries orders by
  // it. The note is cut to 2000 bytes of UTF-8 before conversion, and CP1251 needs at most one
  // byte per character, so it fits NOTE. There is no commit here: the entry lands with the
  // caller's transaction.
  Run(database,
      "insert into JOURNAL (ENTRY_ID, ENTERED_AT, EDITOR, ACTION, SET_ID, TERM_NO, EUPH_UID, NOTE) "
      "values (gen_id(GEN_JOURNAL, 1), current_timestamp, ?, ?, ?, ?, ?, ?)",
      {text::Utf8ToCp1251(entry.editor), entry.action, number(entry.setId), number(entry.termNo), number(entry.uid),
       text::Utf8ToCp1251(entry.note.substr(0, 2000))});
}

std::vector<JournalEntry> JournalEntries(store::Database& database, int most) {
  store::Query query(database);
  // `most` is an int, so only a number goes into the statement text.
  query.SetSQL(
      "select first " + std::to_string(most) +
      " cast(ENTERED_AT as varchar(24)) as ENTERED_AT, EDITOR, ACTION, SET_ID, TERM_NO, EUPH_UID, NOTE from JOURNAL order by ENTRY_ID desc");
  query.Open();
  std::vector<JournalEntry> entries;
  for (query.First(); !query.Eof(); query.Next()) {
    // The timestamp, cast to text, is cut to its first 19 characters, whole seconds; NULL number
    // columns become empty optionals.
    entries.push_back({query.FieldByName("ENTERED_AT").AsString().substr(0, 19), text::Cp1251ToUtf8(query.FieldByName("EDITOR").AsString()),
                       query.FieldByName("ACTION").AsString(), OptionalNumber(query, "SET_ID"),
                       OptionalNumber(query, "TERM_NO"), OptionalNumber(query, "EUPH_UID"),
                       text::Cp1251ToUtf8(query.FieldByName("NOTE").AsString())});
  }
  return entries;
}

}  // namespace producer::desk
