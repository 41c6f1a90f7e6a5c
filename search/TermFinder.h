#pragma once
// Looks a reader's text up in the index and ranks the hits: the exact headword, the headword in
// another form, headwords that begin with the text, words inside headwords, origins, then the
// article text (a phrase before scattered words). Each way the text may have been meant (typed,
// transliterated, in the other layout) is tried, and a better place wins over a likelier
// reading; spellings mended for typing mistakes come after everything the text finds unmended.
// The places are asked in that order and the asking stops once enough hits are found, so a short
// text that fills the list with headwords costs a few look-ups only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <xapian.h>

#include "search/IndexDocument.h"
#include "search/SearchHit.h"
#include "search/WordForms.h"

namespace text {
class TTransliterator;
}

namespace search {

class TermFinder {
 public:
  // `transliterator` may be null; it is used by this finder's thread only.
  TermFinder(const Xapian::Database& index, text::TTransliterator* transliterator);

  // `cp1251` as typed; at most `limit` hits, best first.
  std::vector<SearchHit> Find(std::string_view cp1251, std::size_t limit);
  // The terms whose headword is the text, letter case and ё/е aside.
  std::vector<SearchHit> SameHeadword(std::string_view cp1251);
  // The term as the index holds it: headword, origin, article text, section.
  std::optional<IndexedTerm> StoredTerm(std::int32_t key) const;

  // The word mended by the spelling data within the allowed mistakes, or empty (UTF-8 in, out).
  std::string MendedWord(const std::string& word) const;

 private:
  // One way of reading the text: its normalised headword form and words.
  struct Reading {
    std::string headword;  // normalised, Windows-1251
    std::vector<std::string> words;
    bool capitals = false;  // typed in capital letters only
  };
  struct Found {
    Xapian::docid document;
    HitPlace place;
    const Reading* reading;
  };
  void Collect(const std::vector<Reading>& readings, std::size_t limit, std::vector<Found>& found) const;
  void CollectAnyWords(const std::vector<Reading>& readings, std::size_t limit, std::vector<Found>& found) const;
  void CollectHeadwordStarts(const Reading& reading, std::size_t limit, std::vector<Found>& found) const;
  std::optional<Xapian::Query> PlaceQuery(HitPlace place, const Reading& reading) const;
  Xapian::Query WordsQuery(const std::vector<std::string>& words, const char* plainPrefix,
                           const char* stemPrefix) const;
  Reading Read(const std::string& variant) const;
  std::string WithoutLostWords(const std::string& variant, bool nothingFound) const;
  std::string Mended(const std::string& variant) const;
  bool Known(const std::string& word, bool last) const;
  SearchHit MakeHit(const Xapian::Document& document, HitPlace place) const;

  const Xapian::Database& index_;
  text::TTransliterator* transliterator_;
  WordForms forms_;
};

}  // namespace search
