/*
 * Answers --find and --show by reading every headword in EUPHEMIZMS, with its category name from
 * SECTIONS, and comparing folded copies in memory. FindHeadwords keeps substring matches, puts
 * prefix matches ahead of the rest (each group in the query's headword order) and cuts to the
 * limit. ArticlesNamed keeps exact matches and reads each one's full record by key.
 */
#include "app/DirectLookup.h"

#include <algorithm>
#include <map>

#include "store/Query.h"
#include "store/Records.h"
#include "text/AnsiCase.h"
#include "text/KorStrUtils.h"

namespace app {
namespace {

constexpr std::string_view kHeadwords = "select EUPH_UID, EUPHEMIZM, SECTION_UID from EUPHEMIZMS order by EUPHEMIZM";
constexpr std::string_view kTerm = "select * from EUPHEMIZMS where EUPH_UID = ?";
constexpr std::string_view kCategories = "select SECTION_UID, SECTION_NAME from SECTIONS";

// Upper case with Ё read as Е, as the index compares headwords.
std::string Folded(std::string_view cp1251) {
  std::string folded = text::AnsiUpperCase(text::TrimBlanks(cp1251));
  // In Windows-1251, 0xA8 is Ё and 0xC5 is Е.
  std::replace(folded.begin(), folded.end(), '\xA8', '\xC5');
  return folded;
}

std::map<std::int32_t, std::string> Categories(store::Database& handbook) {
  std::map<std::int32_t, std::string> names;
  store::Query rows(handbook);
  rows.SetSQL(std::string(kCategories));
  rows.Open();
  for (int row = 0; row < rows.RecordCount(); ++row) {
    rows.MoveTo(row);
    // Names are trimmed; if a SECTION_UID repeats, the last row's name wins.
    names[rows.FieldByName("SECTION_UID").AsInteger()] = text::TrimBlanks(rows.FieldByName("SECTION_NAME").AsView());
  }
  return names;
}

// Every headword with its key and category, in the handbook's order.
std::vector<DirectHit> Headwords(store::Database& handbook) {
  const std::map<std::int32_t, std::string> categories = Categories(handbook);
  std::vector<DirectHit> all;
  store::Query rows(handbook);
  rows.SetSQL(std::string(kHeadwords));
  rows.Open();
  for (int row = 0; row < rows.RecordCount(); ++row) {
    rows.MoveTo(row);
    DirectHit hit;
    hit.term.key = rows.FieldByName("EUPH_UID").AsInteger();
    hit.term.headword = text::TrimTrailingBlanks(rows.FieldByName("EUPHEMIZM").AsView());
    hit.term.section = rows.FieldByName("SECTION_UID").AsInteger();
    const auto category = categories.find(hit.term.section);
    // A headword whose section is missing from SECTIONS keeps an empty category.
    if (category != categories.end()) hit.category = category->second;
    all.push_back(std::move(hit));
  }
  return all;
}

}  // namespace

std::vector<DirectHit> FindHeadwords(store::Database& handbook, std::string_view text, int limit) {
  const std::string wanted = Folded(text);
  std::vector<DirectHit> beginning;
  std::vector<DirectHit> inside;
  // Blank text finds nothing rather than matching at position 0 of every headword.
  if (wanted.empty()) return beginning;
  for (DirectHit& hit : Headwords(handbook)) {
    const std::size_t at = Folded(hit.term.headword).find(wanted);
    if (at == 0) beginning.push_back(std::move(hit));
    else if (at != std::string::npos) inside.push_back(std::move(hit));
  }
  // The cut comes after joining, so inner matches appear only when the prefix matches leave room.
  // For example, with limit 2, prefix hits A and B and an inner hit C give A, B.
  beginning.insert(beginning.end(), std::make_move_iterator(inside.begin()), std::make_move_iterator(inside.end()));
  if (beginning.size() > static_cast<std::size_t>(limit)) beginning.resize(static_cast<std::size_t>(limit));
  return beginning;
}

std::vector<DirectHit> ArticlesNamed(store::Database& handbook, std::string_view headword) {
  const std::string wanted = Folded(headword);
  std::vector<DirectHit> named;
  if (wanted.empty()) return named;
  store::Query term(handbook);
  term.SetSQL(std::string(kTerm));
  for (DirectHit& hit : Headwords(handbook)) {
    if (Folded(hit.term.headword) != wanted) continue;
    // The same query is reopened for each matching key; a key with no record is skipped.
    term.Open({std::to_string(hit.term.key)});
    if (term.RecordCount() == 0) continue;
    // The full record replaces the listed term, so these hits carry the article text, while the
    // category found earlier is kept.
    hit.term = search::IndexedTermOf(store::ReadTermRecord(term));
    named.push_back(std::move(hit));
  }
  return named;
}

}  // namespace app
