/*
 * Looks up handbook terms for the reader's entries through store::Query. TermsByHeadword loads
 * every term in one query, keyed by upper-cased trimmed headword, for many look-ups at once such
 * as an import. PresentTerms and PresentTermOf check the given keys one row at a time with a
 * single reused query. KeysOfHeadword asks the database about one headword.
 */
#include "desk/HandbookTerms.h"

#include "store/Query.h"
#include "text/AnsiCase.h"
#include "text/KorStrUtils.h"

namespace desk {
namespace {

constexpr std::string_view kTermByKey = "select EUPHEMIZM, SECTION_UID from EUPHEMIZMS where EUPH_UID = ?";
// The comparison ignores trailing blanks; the text is upper-cased before it is bound.
constexpr std::string_view kKeysByHeadword =
    "select EUPH_UID from EUPHEMIZMS where upper(EUPHEMIZM collate PXW_CYRL) = ? order by EUPH_UID";

// Rows come in key order, so each headword's list of terms ends up in ascending key order.
constexpr std::string_view kEveryHeadword =
    "select EUPH_UID, EUPHEMIZM, upper(EUPHEMIZM collate PXW_CYRL) as UPPER_HEADWORD from EUPHEMIZMS "
    "order by EUPH_UID";

}  // namespace

std::map<std::string, std::vector<NamedTerm>> TermsByHeadword(store::Database& database) {
  std::map<std::string, std::vector<NamedTerm>> terms;
  store::Query every(database);
  every.SetSQL(std::string(kEveryHeadword));
  every.Open();
  for (int row = 0; row < every.RecordCount(); ++row) {
    every.MoveTo(row);
    // Terms sharing one upper-cased headword land in the same vector, so a caller can tell an
    // ambiguous headword by the vector's size.
    terms[text::TrimBlanks(every.FieldByName("UPPER_HEADWORD").AsView())].push_back(
        {every.FieldByName("EUPH_UID").AsInteger(), text::TrimTrailingBlanks(every.FieldByName("EUPHEMIZM").AsView())});
  }
  return terms;
}

std::map<std::int32_t, PresentTerm> PresentTerms(store::Database& database, const std::vector<std::int32_t>& keys) {
  std::map<std::int32_t, PresentTerm> present;
  store::Query lookup(database);
  lookup.SetSQL(std::string(kTermByKey));
  for (const std::int32_t key : keys) {
    // A key repeated in `keys` is looked up once.
    if (present.contains(key)) continue;
    lookup.Open({std::to_string(key)});
    // A key with no row is left out, so the map may be smaller than `keys`.
    if (lookup.RecordCount() == 0) continue;
    present[key] = {text::TrimTrailingBlanks(lookup.FieldByName("EUPHEMIZM").AsView()),
                    lookup.FieldByName("SECTION_UID").AsInteger()};
  }
  return present;
}

std::optional<PresentTerm> PresentTermOf(store::Database& database, std::int32_t key) {
  const auto present = PresentTerms(database, {key});
  // Empty exactly when the one key is gone, since PresentTerms only holds keys it found.
  if (present.empty()) return std::nullopt;
  return present.begin()->second;
}

std::vector<std::int32_t> KeysOfHeadword(store::Database& database, std::string_view headword) {
  const std::string wanted = text::AnsiUpperCase(text::TrimBlanks(headword));
  std::vector<std::int32_t> keys;
  // A headword that is blank after trimming matches nothing and runs no query.
  if (wanted.empty()) return keys;
  store::Query lookup(database);
  lookup.SetSQL(std::string(kKeysByHeadword));
  lookup.Open({wanted});
  for (int row = 0; row < lookup.RecordCount(); ++row) {
    lookup.MoveTo(row);
    keys.push_back(lookup.FieldByName("EUPH_UID").AsInteger());
  }
  return keys;
}

std::map<std::int32_t, std::string> HeadwordsOf(const std::map<std::int32_t, PresentTerm>& terms) {
  std::map<std::int32_t, std::string> headwords;
  for (const auto& [key, term] : terms) headwords[key] = term.headword;
  return headwords;
}

}  // namespace desk
