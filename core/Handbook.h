#pragma once
// The handbook's state for the run: the database with its one transaction, the query objects and
// the fields the windows share. The program creates it before any window and destroys it after
// the last one, so nothing that shows or reads a query outlives it.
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

  // Headword, origin and description last parsed by an editorial tool (Windows-1251); they
  // pre-fill the editor when an article is added.
  std::string pendingTitle;
  std::string pendingOrigin;
  std::string pendingDescription;
  // Date of the last update from the producer, used in update requests.
  text::DateTime lastUpdate = 0;
  // Card windows open at the moment.
  std::int32_t openCards = 0;
  // The next search that finds nothing opens the editor instead of saying so.
  bool addIfNotFound = false;

  // The term list behind the grid (termList_). Only these operations list it or move its current
  // row, besides the grid itself through termListSource. A command that writes an article captures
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
  // Deletes the stored term `key` by its key alone (its article is never read), keeps the
  // deletion at once and takes the row out of the list; the current row stays where it is unless
  // it was the deleted one, when the next row becomes current. False when no such term was
  // stored. Throws DatabaseError when the store refuses; the row then stays.
  bool DeleteTerm(std::int32_t key);

  store::Database database;
  // Categories at start-up, changed rows, look-ups while an update is applied.
  store::Query generalQuery{database};
  // The search results behind the result list: the statement's rows, or the hits the search
  // index gave in their place, which lead somewhere as long as the rows would have: until the
  // transaction ends.
  store::Query searchQuery{database};
  std::vector<search::SubstringHit> indexedSearchHits;
  store::TransactionMark indexedSearchOpen{database};
  // The editorial tools' exact-headword look-up.
  store::Query headwordLookup{database};
  // Single statements that return no rows: added articles, applied updates.
  store::SqlExecutor statementRunner{database};

  // Suggestions as the reader types; derived from the database, never written back.
  search::SearchIndex searchIndex;

  // The one client of the run for the producer's server: its cookies and headers stay.
  exchange::HttpClient producerClient;

 private:
  // On the attach's thread, after the attach: see the definition.
  void PrepareFirstScreen();
  void KeepCurrentKey();
  bool ListHolds(std::int32_t key, int& row);

  bool BeginsWithAt(int row, char capital) const;
  // While the list's rows still arrive and the index is in step: the rows from the letter's first
  // term on made present without fetching those before, and that row's number (-1 when the letter
  // has no terms or the narrowed statement gives none). None when the index cannot tell or the
  // rows before are fetched already: the list's own rows tell then.
  std::optional<int> ReachInitial(char letter);

  std::int32_t currentCategory_ = 0;
  InitialRows initialRows_{database, searchIndex};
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

 public:
  // The grid's link to termList_: the grid follows the list and moves its current row.
  store::DataSource termListSource{termList_};

 private:
  std::string databaseFolder_;
  std::string pageFolder_;
  // While StartOpenDatabase's attach runs: the signals held in the main thread, the attach.
  std::unique_ptr<platform::TerminationSignalsHeld> attachHeld_;
  std::future<void> attaching_;
};

}  // namespace core
