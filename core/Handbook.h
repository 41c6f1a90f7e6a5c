#pragma once
// The handbook's state for the run: the database with its one transaction, the term list, the
// search index, the producer's client and the last update's date, each behind operations. The
// program creates it before any window and destroys it after the last one, so nothing that shows
// or reads a query outlives it.
//
// Threads, and who owns what. A thread touches only what it owns; between threads nothing passes
// but a std hand-off (a future, a mutex, an atomic). scripts/tsan.sh checks it under
// ThreadSanitizer.
// - The window's thread (main) owns this object and all in it: `database`, its transaction and
//   commits, every query (the term list and its data source, the search's, the look-ups), the
//   HTTP client, and every widget. Only it calls these members, and only it is told of a commit.
// - The attach's thread (StartOpenDatabase) attaches, prepares the first statements and commits
//   the local key range on a database object of its own, then ends; FinishOpenDatabase, on the
//   window's thread, takes the connection over through the thread's future. Until then the
//   window's `database` stays unattached and the window must not run a statement on it.
// - The index's thread (search::SearchIndex) owns an attachment of its own, opened by the file's
//   name, and the writable index; the window's thread reads the index through a reader of its
//   own. They share only SearchIndex's counters behind its mutex and atomics (RequestSync,
//   WaitInStep, Ready).
// - The banner is drawn on a thread of its own (MainWindow) into an image, taken through a future.
// - The engine's own threads belong to the engine.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/InitialRows.h"
#include "exchange/HttpClient.h"
#include "platform/TerminationSignals.h"
#include "search/SearchIndex.h"
#include "store/TransactionMark.h"
#include "store/DataSource.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"
#include "store/UpdateSql.h"
#include "text/DateTime.h"

namespace core {

// The term list fetches this many rows when it is listed, a screen's worth and more, and the rest
// in slices: from the grid's idle time, or at once as far as a look-up or a move needs them.
inline constexpr int kTermListFirstRows = 100;
inline constexpr int kTermListSlice = 4096;

class Handbook {
 public:
  // programFolder ends with a separator and holds DB/HANDBOOK.GDB and html/index.html.
  explicit Handbook(std::string programFolder);
  // The database and the local page in folders of their own (platform::SettleHandbookFiles);
  // each ends with a separator.
  Handbook(std::string databaseFolder, std::string pageFolder);
  // Commits what is still open (rolls it back if that fails) and disconnects.
  ~Handbook();
  Handbook(const Handbook&) = delete;
  Handbook& operator=(const Handbook&) = delete;

  const std::string& DatabaseFolder() const { return databaseFolder_; }
  // Holds html/index.html, the local page of the producer's other products.
  const std::string& PageFolder() const { return pageFolder_; }

  // Connects to the database folder's DB/HANDBOOK.GDB, through the local server if the file
  // cannot be opened directly. Throws DatabaseError with the reasons of both attempts.
  void OpenDatabase();
  // OpenDatabase on a thread of its own, so that the caller builds its windows meanwhile; nothing
  // may touch the database until FinishOpenDatabase, which waits for the attach and throws what
  // it threw. Call both from the main thread.
  void StartOpenDatabase();
  void FinishOpenDatabase();
  // Commits what is open and disconnects; for the ways the program ends. Never throws.
  void CloseDatabase();
  // After OpenDatabase: the search index of the handbook file, in the user's cache folder, is
  // opened or built on its own thread and from then on brought in step after every commit.
  void StartSearchIndex();
  // The handbook file (UTF-8 path).
  std::string DatabaseFile() const;

  // Date of the last update from the producer, used in update requests.
  text::DateTime LastUpdate() const { return lastUpdate_; }
  void SetLastUpdate(text::DateTime date) { lastUpdate_ = date; }

  // The connection, for statements of their own of those who read or write beside the term list
  // (a card's article, the reader's desk, an update's application). Statement objects register
  // with it: make them on the window's thread, and not while StartOpenDatabase's attach runs.
  store::Database& Connection() { return database; }
  // The one client of the run for the producer's server: its cookies and headers stay.
  exchange::HttpClient& ProducerClient() { return producerClient_; }

  // The search index: suggestions as the reader types; derived from the database, never written
  // back. Finding gives nothing until it is Ready.
  std::vector<search::SearchHit> FindInIndex(std::string_view cp1251, std::size_t limit) {
    return searchIndex_.Find(cp1251, limit);
  }
  std::optional<search::SearchHit> BestIndexHit(std::string_view cp1251) { return searchIndex_.BestHit(cp1251); }
  // The search statement's hits for an upper-cased text, from the index's substring table; none
  // when the index is not in step.
  std::optional<std::vector<search::SubstringHit>> FindSubstringInIndex(std::string_view upperCp1251) {
    return searchIndex_.FindSubstring(upperCp1251);
  }
  bool IndexReady() const { return searchIndex_.Ready(); }
  std::string IndexFailure() const { return searchIndex_.Failure(); }
  // Waits at most this long for the index to take in every commit; whether it did.
  bool WaitIndexInStep(int milliseconds) { return searchIndex_.WaitInStep(milliseconds); }

  // The term list behind the grid (termList_). Only these operations list it or move its current
  // row, besides the grid itself through TermListView(). A command that writes an article captures
  // its key when it starts (CurrentKey) and acts on that key, wherever the list stands by then.

  // SECTION_UID of the category the term list shows; also the section of articles added locally.
  std::int32_t CurrentSection() const { return currentCategory_; }
  // Lists the category's terms by headword, the first row current, and makes it the current
  // section. Throws DatabaseError; the list is then empty and the current section stays.
  void ListCategory(std::int32_t section);
  // Lists the current section again (a commit closes the list), the row that was current before
  // it closed current again by its key, or the row at its place when it is gone. Throws
  // DatabaseError; the list is then empty.
  void ListAgain();
  // Makes the listed row with this EUPH_UID current; false, the list as it was, when it is not
  // listed.
  bool MoveToKey(std::int32_t key);
  // Makes the first listed row whose headword begins with `prefix` in either case current; false,
  // the list as it was, when none does (an empty prefix matches none).
  bool MoveToHeadword(std::string_view prefix);
  // The same for a one-letter prefix, the alphabet strip's: while the list's rows are still
  // arriving, a letter far down is reached without fetching every row before it (the search
  // index tells where its terms begin; the rows between arrive later).
  bool MoveToInitial(char letter);
  // Fetches the list's end, the current row kept; while rows still arrive it is reached as a
  // letter is, through its last letter, the rows between arriving later.
  void FetchListEnd();
  // Makes the row at this 0-based position current (clamped to the rows listed).
  void MoveToRow(int row);
  // The EUPH_UID of the list's current row; none when the list is closed or empty.
  std::optional<std::int32_t> CurrentKey() const;
  // The list for reading: its rows, the current one, their fields. Its rows arrive after the
  // first ones (store::Query::SetFirstRows): FetchAllTerms before counting them.
  const store::Query& TermList() const { return termList_; }
  // Fetches every row of the list that has not arrived yet.
  void FetchAllTerms() { termList_.FetchAll(); }

  // Column name and Windows-1251 value of a term's field.
  using TermFields = std::vector<std::pair<std::string_view, std::string>>;
  // Writes `fields` into the stored term `key` through the term list's update object and keeps it
  // at once (commit retaining); its other fields stay. A listed row shows the new values and the
  // list's current row stays where it is. Throws DatabaseError, nothing written, when the store
  // refuses or the term is gone ("Запись не сохранена: её больше нет в справочнике.").
  void WriteTerm(std::int32_t key, const TermFields& fields);
  // Adds a term of this run's own (marked "*") to category `section`, its values bound to the
  // statement. Throws DatabaseError when the store refuses it. The caller keeps it (commit
  // retaining) once the addition went through: a failed commit is not a refused statement.
  void AddTerm(std::int32_t section, const std::string& headword, const std::string& origin,
               const std::string& description);
  // Deletes the stored term `key` by its key alone (its article is never read), keeps the
  // deletion at once and takes the row out of the list; the current row stays where it is unless
  // it was the deleted one, when the next row becomes current. False when no such term was
  // stored. Throws DatabaseError when the store refuses; the row then stays.
  bool DeleteTerm(std::int32_t key);

  // The grid's view of the term list: it reads the rows, fetches those still to come and moves
  // the current row; it cannot re-query, post or delete.
  store::DataSource& TermListView() { return termListView_; }

 private:
  void KeepCurrentKey();
  bool ListHolds(std::int32_t key, int& row);

  bool BeginsWithAt(int row, char capital) const;
  // While the list's rows still arrive and the index is in step: the rows from the letter's first
  // term on made present without fetching those before, and that row's number (-1 when the letter
  // has no terms or the narrowed statement gives none). None when the index cannot tell or the
  // rows before are fetched already: the list's own rows tell then.
  std::optional<int> ReachInitial(char letter);

  store::Database database;
  // Adds the articles written here.
  store::SqlExecutor statementRunner_{database};
  search::SearchIndex searchIndex_;
  exchange::HttpClient producerClient_;
  text::DateTime lastUpdate_ = 0;

  std::int32_t currentCategory_ = 0;
  InitialRows initialRows_{database, searchIndex_};
  // The term list behind the grid.
  store::Query termList_{database};
  // Writes an edited row of termList_ back, inserts one, or deletes one.
  store::UpdateSql termWriter_{database};
  // Whether a category was listed: ListAgain lists nothing before.
  bool listed_ = false;
  // The key of the row current when the list last had one; a commit closing the list keeps it.
  std::optional<std::int32_t> keptKey_;
  int keptRow_ = 0;
  int subscription_ = 0;
  // The grid's link to termList_: the grid follows the list and moves its current row.
  store::DataSource termListView_{termList_};

  std::string databaseFolder_;
  std::string pageFolder_;
  // While StartOpenDatabase's attach runs: the signals held in the main thread, the attach, which
  // hands its connection over through the future.
  std::unique_ptr<platform::TerminationSignalsHeld> attachHeld_;
  std::future<std::unique_ptr<store::Database>> attaching_;
};

}  // namespace core
