#include "core/Handbook.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>

#include "platform/TerminationSignals.h"
#include "platform/UserFolders.h"
#include "search/IndexLocation.h"
#include "store/DatabaseError.h"
#include "store/LocalKeyRange.h"
#include "store/LocateRow.h"
#include "store/OpenHandbookDatabase.h"
#include "store/QuoteLiteral.h"
#include "store/Statements.h"
#include "text/Cp1251.h"
#include "text/AnsiCase.h"
#include "text/Format.h"
#include "text/TextUtilities.h"
#include "text/Transliterator.h"

namespace core {
namespace {

std::string TermListStatement(std::int32_t section) {
  return text::Format(store::statements::SelectSectionTerms, {section});
}

// The engine reads a table's metadata, once for the attachment, at the first statement naming it:
// a few milliseconds. The window's first two statements (the categories, category 0's terms) are
// prepared on the attach's thread while the window is being built, on statements of its own; the
// metadata stays with the attachment the window takes over. The transaction is ended by what
// follows; a failure is left for the window's own run to report.
void PrepareFirstScreen(store::Database& attached) {
  store::Query statement(attached);
  try {
    statement.SetSQL(std::string(store::statements::SelectSectionNames));
    statement.Prepare();
    statement.SetSQL(TermListStatement(0));
    statement.Prepare();
  } catch (const store::DatabaseError&) {
  }
}

}  // namespace

Handbook::Handbook(std::string programFolder) : Handbook(programFolder, programFolder) {}

Handbook::Handbook(std::string databaseFolder, std::string pageFolder)
    : databaseFolder_(std::move(databaseFolder)), pageFolder_(std::move(pageFolder)) {
  termWriter_.SetModifySQL(std::string(store::statements::ModifyTerm));
  termWriter_.SetInsertSQL(std::string(store::statements::InsertTermRow));
  termWriter_.SetDeleteSQL(std::string(store::statements::DeleteTerm));
  termList_.SetUpdateObject(&termWriter_);
  termList_.SetFirstRows(kTermListFirstRows);
  subscription_ = termListView_.Subscribe({.listReset = [this] { KeepCurrentKey(); },
                                        .rowMoved = [this](int) { KeepCurrentKey(); },
                                        .rowChanged = {},
                                        .rowsInserted = {},
                                        .rowsRemoved = {},
                                        .rowsAppended = {}});
}

Handbook::~Handbook() {
  if (attaching_.valid()) attaching_.wait();
  searchIndex_.Stop();
  database.SetCommitObserver({});
  termListView_.Unsubscribe(subscription_);
}

void Handbook::OpenDatabase() {
  StartOpenDatabase();
  FinishOpenDatabase();
}

void Handbook::StartOpenDatabase() {
  // The client library takes SIGINT and SIGTERM on its first attach, successful or not, and would
  // shut the attachment down underneath the program; the program ends on them itself. Held here,
  // the signals stay blocked in the attaching thread and in the engine's threads it starts.
  attachHeld_ = std::make_unique<platform::TerminationSignalsHeld>();
  // The thread works on a database object of its own and touches nothing of the handbook's: its
  // commit closes and tells only its own statements. The window's `database` takes the
  // connection over in FinishOpenDatabase, through the future.
  attaching_ = std::async(std::launch::async, [folder = databaseFolder_] {
    auto attached = std::make_unique<store::Database>();
    store::OpenHandbookDatabase(*attached, folder);
    PrepareFirstScreen(*attached);
    store::KeepLocalKeysApart(*attached);
    return attached;
  });
}

void Handbook::FinishOpenDatabase() {
  if (!attaching_.valid()) return;
  // The program's handlers back once the attach is over, whether it failed or not.
  const std::unique_ptr<platform::TerminationSignalsHeld> held = std::move(attachHeld_);
  const std::unique_ptr<store::Database> attached = attaching_.get();
  database.TakeConnection(*attached);
}

void Handbook::CloseDatabase() {
  // The index's attachment goes first: nothing may stay attached when the engine shuts down.
  searchIndex_.Stop();
  database.Close();
}

std::string Handbook::DatabaseFile() const { return databaseFolder_ + store::kHandbookFileName; }

void Handbook::StartSearchIndex() {
  // The index's own table: the global one keeps scratch state for the window's thread.
  auto transliterator = std::make_unique<text::TTransliterator>();
  const std::filesystem::path table = text::DataFolder() / "Translit.tlt";
  std::error_code error;
  if (std::filesystem::is_regular_file(table, error)) transliterator->LoadFromFile(table);
  searchIndex_.SetTransliterator(std::move(transliterator));
  searchIndex_.Start(database.DatabaseName(), search::IndexFolderFor(platform::SearchIndexesFolder(), DatabaseFile()));
  database.SetCommitObserver([this] { searchIndex_.RequestSync(); });
}

}  // namespace core

namespace core {
namespace {

std::optional<std::int32_t> KeyAt(const store::Query& list, int row) {
  const int column = list.FieldIndex("EUPH_UID");
  if (column < 0 || row < 0 || row >= list.RecordCount()) return std::nullopt;
  const std::string_view text = list.Text(row, column);
  std::int32_t key = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return key;
}

// The row's values as the update object's statements bind them: the key alone, or with fields.
store::FieldValues KeyValues(std::int32_t key) { return {{"EUPH_UID", std::to_string(key)}}; }

[[noreturn]] void ThrowTermGone() {
  throw store::DatabaseError(text::Utf8ToCp1251("Запись не сохранена: её больше нет в справочнике."));
}

}  // namespace

// A closed list (a commit ended the transaction) keeps the key it had, for ListAgain.
void Handbook::KeepCurrentKey() {
  if (!termList_.IsOpen() || termList_.RecNo() < 0) return;
  // A row not arrived yet (keys moved into the gap a jump left) is not fetched for its key: the
  // row number is exact and serves after a commit.
  keptKey_ = termList_.RowFetched(termList_.RecNo()) ? KeyAt(termList_, termList_.RecNo()) : std::nullopt;
  keptRow_ = termList_.RecNo();
}

// Rows not fetched yet are fetched a slice at a time until the key turns up.
bool Handbook::ListHolds(std::int32_t key, int& row) {
  if (!termList_.IsOpen()) return false;
  int at = 0;
  do {
    for (; at < termList_.RecordCount(); ++at) {
      if (KeyAt(termList_, at) == key) {
        row = at;
        return true;
      }
    }
  } while (termList_.Fetching() && termList_.FetchMore(kTermListSlice) > 0);
  return false;
}

void Handbook::ListCategory(std::int32_t section) {
  keptKey_.reset();
  keptRow_ = 0;
  termList_.SetSQL(TermListStatement(section));
  termList_.Open();
  listed_ = true;
  currentCategory_ = section;
}

void Handbook::ListAgain() {
  if (!listed_) return;
  const std::optional<std::int32_t> key = keptKey_;
  const int place = keptRow_;
  termList_.SetSQL(TermListStatement(currentCategory_));
  termList_.Open();
  if (key && MoveToKey(*key)) return;
  MoveToRow(place);
}

bool Handbook::MoveToKey(std::int32_t key) {
  int row = -1;
  if (!ListHolds(key, row)) return false;
  termList_.MoveTo(row);
  return true;
}

bool Handbook::MoveToHeadword(std::string_view prefix) {
  if (!termList_.IsOpen()) return false;
  return store::LocateRow(termList_, "EUPHEMIZM", prefix, store::LocateCaseInsensitive | store::LocatePrefix);
}

bool Handbook::MoveToInitial(char letter) {
  if (!termList_.IsOpen()) return false;
  const std::optional<int> row = ReachInitial(letter);
  if (!row) return MoveToHeadword(text::AnsiLowerCase(std::string(1, letter)));
  if (*row < 0) return false;
  termList_.MoveTo(*row);
  return true;
}

std::optional<int> Handbook::ReachInitial(char letter) {
  const std::string small = text::AnsiLowerCase(std::string(1, letter));
  const char capital = text::AnsiUpperCase(small)[0];
  const std::optional<InitialRows::Place> place =
      termList_.Fetching() ? initialRows_.PlaceOf(currentCategory_, small[0], capital) : std::nullopt;
  if (!place || (place->rowsOfLetter > 0 && place->rowsBefore <= termList_.GapStart())) return std::nullopt;
  if (place->rowsOfLetter == 0) return -1;
  const int row = place->rowsBefore;
  // The letter's first row is the first one the narrowed statement gives: where the rows after a
  // gap begin, or any fetched row that begins with it after one that does not.
  const bool there = termList_.RowFetched(row) && row < termList_.RecordCount() && BeginsWithAt(row, capital) &&
                     (row == termList_.GapEnd() || !BeginsWithAt(row - 1, capital));
  if (!there) {
    const std::string from = text::Format(store::statements::SelectSectionTermsFrom,
                                          {currentCategory_, store::LiteralBody(small)});
    if (!termList_.SkipTo(row, from, kTermListFirstRows) || !BeginsWithAt(row, capital)) return -1;
  }
  return row;
}

void Handbook::FetchListEnd() {
  if (!termList_.IsOpen() || !termList_.Fetching()) return;
  // The current row stays where it is: a screen reader hears no row on the way.
  if (const std::optional<char> last = initialRows_.LastInitial(currentCategory_)) ReachInitial(*last);
  termList_.FetchListEnd();
}

bool Handbook::BeginsWithAt(int row, char capital) const {
  const std::string_view headword = termList_.Text(row, termList_.FieldIndex("EUPHEMIZM"));
  return !headword.empty() && text::AnsiUpperCase(headword.substr(0, 1))[0] == capital;
}

void Handbook::MoveToRow(int row) {
  if (termList_.IsOpen()) termList_.MoveTo(row);
}

std::optional<std::int32_t> Handbook::CurrentKey() const {
  if (!termList_.IsOpen()) return std::nullopt;
  return KeyAt(termList_, termList_.RecNo());
}

void Handbook::WriteTerm(std::int32_t key, const TermFields& fields) {
  int row = -1;
  if (ListHolds(key, row)) {
    // Through the list, so the grid shows the new values; the person's row stays current.
    const int current = termList_.RecNo();
    termList_.MoveTo(row);
    termList_.Edit();
    try {
      for (const auto& [name, value] : fields) termList_.SetFieldText(name, value);
      termList_.Post();
    } catch (...) {
      termList_.Cancel();
      termList_.MoveTo(current);
      throw;
    }
    termList_.MoveTo(current);
  } else {
    // Not listed (another category, or the list closed by a commit): the stored row by its key.
    store::Query stored(database);
    stored.SetUpdateObject(&termWriter_);
    stored.SetSQL(std::string(store::statements::SelectTermByKeyBound));
    stored.Open({std::to_string(key)});
    if (stored.RecordCount() == 0) ThrowTermGone();
    stored.Edit();
    for (const auto& [name, value] : fields) stored.SetFieldText(name, value);
    stored.Post();
  }
  database.CommitRetaining();
}

void Handbook::AddTerm(std::int32_t section, const std::string& headword, const std::string& origin,
                       const std::string& description) {
  statementRunner_.SetSQL({});
  statementRunner_.SetSQL(std::string(store::statements::InsertLocalTermBound));
  statementRunner_.ExecQuery({headword, origin, description, std::to_string(section)});
}

bool Handbook::DeleteTerm(std::int32_t key) {
  int row = -1;
  bool deleted = false;
  if (ListHolds(key, row)) {
    const std::optional<std::int32_t> current = CurrentKey();
    termList_.MoveTo(row);
    termList_.Delete();
    deleted = true;
    if (current && *current != key) MoveToKey(*current);
  } else {
    const store::FieldValues values = KeyValues(key);
    deleted = termWriter_.Apply(store::UpdateKind::Delete, values, values) > 0;
  }
  // Written for good now rather than at shutdown, so a crash cannot take the deletion back.
  database.CommitRetaining();
  return deleted;
}

}  // namespace core
