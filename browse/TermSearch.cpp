/*
 * Runs the search bar's term search. The typed text is checked for length, then answered either
 * from the handbook's substring index or by opening a query on the search statement. TermSearch
 * keeps whichever answer came last: while indexedOpen_ holds, ListHits and SectionOfHit read
 * indexedHits_, otherwise they read searchQuery_. Run clears the index mark and hits before each
 * search, and an index answer closes the statement query, so only one answer is ever current.
 */
#include "browse/TermSearch.h"

#include <algorithm>

#include "browse/SearchResultList.h"
#include "platform/MessageBoxes.h"
#include "core/Handbook.h"
#include "store/LocateRow.h"
#include "store/Query.h"
#include "store/QuoteLiteral.h"
#include "store/Statements.h"
#include "text/AnsiCase.h"
#include "text/Cp1251.h"
#include "text/Format.h"

namespace browse {

std::string SearchTooShortMessage() { return text::Utf8ToCp1251("Пожалуйста, конкретизируйте поиск"); }

std::string NothingFoundMessage() { return text::Utf8ToCp1251("Не найдено ни одной записи"); }

std::string SearchStatement(std::string_view typed) {
  // Quotes doubled, so the text cannot end the literal and rewrite the statement.
  const std::string body = store::LiteralBody(text::AnsiUpperCase(typed));
  return text::Format(store::statements::SearchTerms, {body, body});
}

// The length is counted in bytes. With Windows-1251 text that is one byte per character, so "ab"
// gets the box and false while "abc" passes.
bool LongEnoughToSearch(std::string_view typed) {
  if (typed.size() >= static_cast<std::size_t>(kShortestSearchText)) return true;
  platform::Boxes().Ask(SearchTooShortMessage(), "", platform::MessageButtons::Ok, platform::MessageIcon::None);
  return false;
}

std::optional<std::vector<search::SubstringHit>> SearchTermsInIndex(core::Handbook& handbook, std::string_view typed) {
  // The origin holds at most 2,000 characters; longer texts are left to the statement and whatever
  // the server makes of them.
  constexpr std::size_t kLongestAnswered = 2000;
  constexpr unsigned char kNoCharacter = 0x98;
  // Texts the index declines return none, so Run falls back to the statement; the index's own
  // answer may also be none.
  if (typed.size() > kLongestAnswered) return std::nullopt;
  for (const char c : typed)
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) == kNoCharacter) return std::nullopt;
  // Upper-cased as in SearchStatement, so the index and the statement compare the same text.
  return handbook.FindSubstringInIndex(text::AnsiUpperCase(typed));
}

bool SearchTerms(store::Query& hits, std::string_view typed) {
  if (!LongEnoughToSearch(typed)) return false;
  hits.SetSQL(SearchStatement(typed));
  hits.Open();
  return true;
}

TermSearch::TermSearch(core::Handbook& handbook)
    : handbook_(handbook), searchQuery_(handbook.Connection()), indexedOpen_(handbook.Connection()) {}

bool TermSearch::Run(std::string_view typed) {
  if (!LongEnoughToSearch(typed)) return false;
  // The index's answer is the statement's, without a scan of the handbook.
  std::optional<std::vector<search::SubstringHit>> found = SearchTermsInIndex(handbook_, typed);
  // Cleared before either path runs, so a fallback to the statement, or a statement that throws,
  // leaves no earlier index hits marked as current.
  indexedOpen_.Clear();
  indexedHits_.clear();
  if (!found) return SearchTerms(searchQuery_, typed);
  // The statement's previous rows are closed, so ListHits and SectionOfHit cannot mix the two
  // answers.
  searchQuery_.Close();
  indexedHits_ = std::move(*found);
  indexedOpen_.Set();
  return true;
}

int TermSearch::ListHits(QListWidget& list) {
  return indexedOpen_.Holds() ? ListSearchHits(indexedHits_, list) : ListSearchHits(searchQuery_, list);
}

std::optional<std::int32_t> TermSearch::SectionOfHit(std::int32_t key) {
  // A linear scan by key over the index hits; the first hit with that key wins.
  if (indexedOpen_.Holds()) {
    const auto hit = std::find_if(indexedHits_.begin(), indexedHits_.end(),
                                  [&](const search::SubstringHit& each) { return each.key == key; });
    if (hit == indexedHits_.end()) return std::nullopt;
    return hit->section;
  }
  // A closed query or a key not among its rows gives none; otherwise the located row's SECTION_UID
  // is read.
  if (!searchQuery_.IsOpen() || !store::LocateRow(searchQuery_, "EUPH_UID", std::to_string(key))) return std::nullopt;
  return searchQuery_.FieldByName("SECTION_UID").AsInteger();
}

}  // namespace browse
