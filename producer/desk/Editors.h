#pragma once
// The editors who may use the desk, and the journal of what they did. Names and notes are UTF-8
// here; the database keeps them in Windows-1251.
#include <optional>
#include <string>
#include <vector>

namespace store {
class Database;
}

namespace producer::desk {

// 1 to 64 letters, digits, '.', '-' or '_' of Windows-1251; otherwise the reason it is refused.
std::optional<std::string> EditorNameFault(const std::string& name);

// Each commits; throws std::invalid_argument with a message for the person when refused.
void AddEditor(store::Database& database, const std::string& name, const std::string& password);
void SetEditorPassword(store::Database& database, const std::string& name, const std::string& password);
void RemoveEditor(store::Database& database, const std::string& name);
bool EditorPasswordMatches(store::Database& database, const std::string& name, const std::string& password);
std::vector<std::string> EditorNames(store::Database& database);
bool EditorExists(store::Database& database, const std::string& name);

struct JournalEntry {
  std::string enteredAt;  // "YYYY-MM-DD HH:MM:SS", UTC
  std::string editor;
  std::string action;     // "accepted", "rejected", "corrected", "published", ...
  std::optional<int> setId, termNo, uid;
  std::string note;
};
// Adds an entry in the database's transaction, without committing: the decision it records
// commits with it.
void AddJournalEntry(store::Database& database, const JournalEntry& entry);
// Newest first.
std::vector<JournalEntry> JournalEntries(store::Database& database, int most);

}  // namespace producer::desk
