#pragma once
// The search command of the search bar: a piece of text looked for, in any letter case, in the
// headword or the origin of every term. Texts are Windows-1251.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/SubstringTable.h"

#include "store/Query.h"
#include "store/TransactionMark.h"

namespace core {
class Handbook;
}

class QListWidget;

namespace store {
class Database;
}

namespace browse {

// Shorter texts would list most of the handbook; blanks count as characters.
inline constexpr int kShortestSearchText = 3;

// "Пожалуйста, конкретизируйте поиск"
std::string SearchTooShortMessage();
// "Не найдено ни одной записи"
std::string NothingFoundMessage();

// The search statement for a typed text: upper-cased by the Windows-1251 rules and looked for
// anywhere in the headword or the origin, ordered by headword. A double quote in the text is
// looked for like any other character; "%" and "_" stay wildcards of the comparison.
std::string SearchStatement(std::string_view typed);

// Too short a text gets the short-text box (empty caption, no icon, OK) and leaves `hits` as it
// was; otherwise `hits` is opened on the search statement. Returns whether the search ran.
// Throws DatabaseError, leaving `hits` closed.
bool SearchTerms(store::Query& hits, std::string_view typed);

// Too short a text gets the short-text box and false, as SearchTerms.
bool LongEnoughToSearch(std::string_view typed);
// The search statement's hits, in its order, answered by the search index's substring table; none
// when the index is not in step or the text is one the statement may treat otherwise (control
// characters, a byte the code page lacks, a text too long for a literal): the statement runs then.
std::optional<std::vector<search::SubstringHit>> SearchTermsInIndex(core::Handbook& handbook, std::string_view typed);

// The search bar's search: its hits, kept until the next search for opening one of them, and the
// clipboard tool's wish that the next search finding nothing opens the add editor instead of
// saying so. The wish stands through searches that find something and is spent only once a search
// that found nothing has opened the editor. The hits are the search index's answer while the index
// is in step, else the statement's rows; either leads somewhere until the transaction ends.
class TermSearch {
 public:
  // The hits are statement objects on the handbook's database: make the search on the window's
  // thread once the handbook is attached.
  explicit TermSearch(core::Handbook& handbook);

  // The index's answer, or SearchTerms on the statement; false when the text is too short.
  bool Run(std::string_view typed);
  // Whether the last search was answered by the index (and its hits still lead somewhere).
  bool AnsweredByIndex() const { return indexedOpen_.Holds(); }
  // The hits into the result list (ListSearchHits); their number.
  int ListHits(QListWidget& list);
  // The category of the hit with this key; none when the hits are closed (a commit ended them) or
  // do not hold it.
  std::optional<std::int32_t> SectionOfHit(std::int32_t key);

  // The clipboard tool's wish.
  void AddIfNotFound() { addIfNotFound_ = true; }
  bool AddsIfNotFound() const { return addIfNotFound_; }
  // A search that found nothing has opened the editor: the wish is spent.
  void AddedForNothingFound() { addIfNotFound_ = false; }

 private:
  core::Handbook& handbook_;
  store::Query searchQuery_;
  std::vector<search::SubstringHit> indexedHits_;
  store::TransactionMark indexedOpen_;
  bool addIfNotFound_ = false;
};

}  // namespace browse
