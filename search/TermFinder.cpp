#include "search/TermFinder.h"

#include <algorithm>
#include <tuple>

#include "search/ArticleSnippet.h"
#include "search/IndexDocument.h"
#include "search/SearchText.h"
#include "search/TypingVariants.h"
#include "text/Cp1251.h"

namespace search {
namespace {

// How many index words a word still being typed may stand for.
constexpr Xapian::termcount kWordStartExpansion = 60;
// Mended spellings rank after every way of reading the text as it was typed.
constexpr int kMendedRank = 10;

bool TermExists(const Xapian::Database& index, const std::string& term) { return index.term_exists(term); }

bool SomeTermBegins(const Xapian::Database& index, const std::string& prefix) {
  const Xapian::TermIterator first = index.allterms_begin(prefix);
  return first != index.allterms_end(prefix);
}

std::size_t Letters(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

struct TermFinder::Candidate {
  HitPlace place;
  int variantRank;
  std::size_t order;
  SearchHit hit;
};

TermFinder::TermFinder(const Xapian::Database& index, text::TTransliterator* transliterator)
    : index_(index), transliterator_(transliterator) {}

std::vector<SearchHit> TermFinder::Find(std::string_view cp1251, std::size_t limit) {
  std::vector<Candidate> found;
  if (limit == 0 || NormalizeHeadword(cp1251).empty()) return {};
  const std::vector<std::string> variants = TypingVariants(cp1251, transliterator_);
  for (std::size_t i = 0; i < variants.size(); ++i) {
    Collect(variants[i], static_cast<int>(i), limit, found);
    const std::string mended = Mended(variants[i]);
    if (!mended.empty()) Collect(mended, kMendedRank + static_cast<int>(i), limit, found);
  }
  // A mended spelling is a guess: whatever the text finds as it was typed (or transliterated, or
  // in the other layout) comes first.
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    const bool aMended = a.variantRank >= kMendedRank;
    const bool bMended = b.variantRank >= kMendedRank;
    return std::tie(aMended, a.place, a.variantRank, a.order) < std::tie(bMended, b.place, b.variantRank, b.order);
  });
  std::vector<SearchHit> hits;
  std::vector<std::int32_t> seen;
  for (Candidate& candidate : found) {
    if (std::find(seen.begin(), seen.end(), candidate.hit.key) != seen.end()) continue;
    seen.push_back(candidate.hit.key);
    hits.push_back(std::move(candidate.hit));
    if (hits.size() == limit) break;
  }
  return hits;
}

std::vector<SearchHit> TermFinder::SameHeadword(std::string_view cp1251) {
  std::vector<Candidate> found;
  Run(Xapian::Query(CutTerm("H" + forms_.Plain(NormalizeHeadword(cp1251)))), HitPlace::Headword, 0, 10000, true,
      found);
  std::vector<SearchHit> hits;
  for (Candidate& candidate : found) hits.push_back(std::move(candidate.hit));
  return hits;
}

std::optional<IndexedTerm> TermFinder::StoredTerm(std::int32_t key) const {
  const std::string keyTerm = KeyTerm(key);
  const Xapian::PostingIterator posting = index_.postlist_begin(keyTerm);
  if (posting == index_.postlist_end(keyTerm)) return std::nullopt;
  return ReadDocument(index_.get_document(*posting));
}

void TermFinder::Collect(const std::string& variant, int variantRank, std::size_t limit,
                         std::vector<Candidate>& found) {
  const std::string headword = NormalizeHeadword(variant);
  if (headword.empty()) return;
  const std::string headwordUtf8 = forms_.Plain(headword);
  std::vector<std::string> words;
  std::string stems;
  for (const TextWord& word : SplitWords(headword)) {
    words.push_back(word.text);
    stems += (stems.empty() ? "" : " ") + forms_.Stem(word.text);
  }

  Run(Xapian::Query(CutTerm("H" + headwordUtf8)), HitPlace::Headword, variantRank, limit, true, found);
  if (!stems.empty())
    Run(Xapian::Query(CutTerm("E" + stems)), HitPlace::HeadwordForm, variantRank, limit, true, found);
  // Headwords that begin with the text: the first letters' term narrows, the stored headword decides.
  const std::string firstLetters = "F" + forms_.Plain(headword.substr(0, std::min(headword.size(), kFirstLettersTerms)));
  Run(Xapian::Query(Xapian::Query::OP_FILTER, Xapian::Query(firstLetters),
                    Xapian::Query(Xapian::Query::OP_VALUE_RANGE, slot::kHeadword, headwordUtf8, headwordUtf8 + "\xff")),
      HitPlace::HeadwordStart, variantRank, limit, true, found);
  if (words.empty()) return;
  Run(WordsQuery(words, "W", "S", false), HitPlace::HeadwordWords, variantRank, limit, false, found);
  Run(WordsQuery(words, "O", "O", false), HitPlace::Origin, variantRank, limit, false, found);
  Run(WordsQuery(words, "B", "B", true), HitPlace::ArticlePhrase, variantRank, limit, false, found, &words);
  if (words.size() > 1)
    Run(WordsQuery(words, "B", "B", false), HitPlace::ArticleWords, variantRank, limit, false, found, &words);
}

// Every word must be there (as itself or in another form); the last, which may still be being
// typed, may also be the beginning of a word.
Xapian::Query TermFinder::WordsQuery(const std::vector<std::string>& words, const char* plainPrefix,
                                     const char* stemPrefix, bool phrase) const {
  std::vector<Xapian::Query> parts;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string plain = CutTerm(plainPrefix + forms_.Plain(words[i]));
    const std::string stem = CutTerm(stemPrefix + forms_.Stem(words[i]));
    std::vector<Xapian::Query> forms{Xapian::Query(plain)};
    if (stem != plain) forms.emplace_back(stem);
    if (i + 1 == words.size())
      forms.emplace_back(Xapian::Query::OP_WILDCARD, plain, kWordStartExpansion,
                         Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
    parts.emplace_back(Xapian::Query::OP_OR, forms.begin(), forms.end());
  }
  if (phrase && parts.size() > 1) return Xapian::Query(Xapian::Query::OP_PHRASE, parts.begin(), parts.end());
  return Xapian::Query(Xapian::Query::OP_AND, parts.begin(), parts.end());
}

void TermFinder::Run(const Xapian::Query& query, HitPlace place, int variantRank, std::size_t limit, bool byHeadword,
                     std::vector<Candidate>& found, const std::vector<std::string>* snippetWords) const {
  Xapian::Enquire enquire(index_);
  enquire.set_query(query);
  if (byHeadword) enquire.set_sort_by_value_then_relevance(slot::kHeadword, false);
  // A few more than wanted: some may have been found in a better place already.
  const Xapian::MSet matches = enquire.get_mset(0, static_cast<Xapian::doccount>(limit * 2));
  std::vector<std::string> stems;
  std::string lastWordStart;
  if (snippetWords && !snippetWords->empty()) {
    for (const std::string& word : *snippetWords) stems.push_back(forms_.Stem(word));
    lastWordStart = forms_.Plain(snippetWords->back());
  }
  std::size_t order = 0;
  for (auto match = matches.begin(); match != matches.end(); ++match) {
    const Xapian::Document document = match.get_document();
    Candidate candidate{place, variantRank, order++, MakeHit(document, place)};
    if (snippetWords) candidate.hit.snippet = ArticleSnippet(ReadDocument(document).text, stems, lastWordStart, forms_);
    found.push_back(std::move(candidate));
  }
}

std::string TermFinder::MendedWord(const std::string& word) const {
  const std::size_t letters = Letters(word);
  if (letters < 4) return {};
  const unsigned mistakes = letters <= 5 ? 1 : 2;
  const std::string mended = index_.get_spelling_suggestion(word, mistakes);
  return mended == word ? std::string() : mended;
}

bool TermFinder::Known(const std::string& word, bool last) const {
  const std::string plain = forms_.Plain(word);
  const std::string stem = forms_.Stem(word);
  for (const char* prefix : {"W", "S", "O", "B"}) {
    if (TermExists(index_, prefix + plain) || TermExists(index_, prefix + stem)) return true;
    if (last && SomeTermBegins(index_, prefix + plain)) return true;
  }
  return false;
}

// The variant with each word the index does not know replaced by the spelling data's nearest
// word; empty when nothing was mended.
std::string TermFinder::Mended(const std::string& variant) const {
  const std::vector<TextWord> words = SplitWords(NormalizeHeadword(variant));
  std::string mended;
  bool changed = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i].text;
    if (!Known(word, i + 1 == words.size())) {
      const std::string suggestion = MendedWord(forms_.Plain(word));
      if (!suggestion.empty()) {
        word = text::Utf8ToCp1251(suggestion);
        changed = true;
      }
    }
    mended += (mended.empty() ? "" : " ") + word;
  }
  return changed ? mended : std::string();
}

SearchHit TermFinder::MakeHit(const Xapian::Document& document, HitPlace place) const {
  const IndexedTerm term = ReadDocument(document);
  SearchHit hit;
  hit.key = term.key;
  hit.section = term.section;
  hit.headword = term.headword;
  hit.category = index_.get_metadata("section:" + std::to_string(term.section));
  hit.place = place;
  return hit;
}

}  // namespace search
