#include "search/TermFinder.h"

#include <algorithm>
#include <cstring>

#include "search/Abbreviations.h"
#include "search/ArticleSnippet.h"
#include "search/IndexDocument.h"
#include "search/SearchText.h"
#include "search/TypingVariants.h"
#include "text/AnsiCase.h"
#include "text/Cp1251.h"

namespace search {
namespace {

// How many index words a word still being typed may stand for.
constexpr Xapian::termcount kWordStartExpansion = 60;
// A shorter stem ("гастр") begins too many words to stand for a form of one.
constexpr std::size_t kShortestStemStart = 6;
bool TermExists(const Xapian::Database& index, const std::string& term) { return index.term_exists(term); }

bool SomeTermBegins(const Xapian::Database& index, const std::string& prefix) {
  const Xapian::TermIterator first = index.allterms_begin(prefix);
  return first != index.allterms_end(prefix);
}

// The index keeps a headword term cut to its first bytes; a text as long is compared in full.
bool HeadwordTermCut(const std::string& headword) { return 1 + headword.size() > kLongestTerm; }
std::string NormalHeadword(const Xapian::Document& document) { return NormalizeHeadword(ReadDocument(document).headword); }
bool HasHeadword(const Xapian::Document& document, const std::string& headword) {
  return !HeadwordTermCut(headword) || NormalHeadword(document) == headword;
}

// Orders hits by their normalised headwords: the H term of each (cut where a term ends), read from
// its term list, which is shorter than its data.
class HeadwordOrder : public Xapian::KeyMaker {
 public:
  std::string operator()(const Xapian::Document& document) const override {
    Xapian::TermIterator term = document.termlist_begin();
    term.skip_to("H");
    if (term == document.termlist_end() || (*term)[0] != 'H') return {};
    return (*term).substr(1);
  }
};

// Letters, all of them capitals.
bool HasCapitalsOnly(const std::string& cp1251) {
  bool letters = false;
  for (const char c : cp1251) {
    if (text::AnsiLowerChar(c) == c && text::AnsiUpperChar(c) == c) continue;
    if (text::AnsiUpperChar(c) != c) return false;
    letters = true;
  }
  return letters;
}

std::size_t Letters(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TermFinder::TermFinder(const Xapian::Database& index, text::TTransliterator* transliterator)
    : index_(index), transliterator_(transliterator) {}

std::vector<SearchHit> TermFinder::Find(std::string_view cp1251, std::size_t limit) {
  if (limit == 0 || NormalizeHeadword(cp1251).empty()) return {};
  const std::vector<std::string> variants = TypingVariants(cp1251, transliterator_);
  std::vector<Reading> readings;
  for (const std::string& variant : variants) readings.push_back(Read(variant));
  std::vector<Found> found;
  Collect(readings, limit, found);
  // A mended spelling is a guess: whatever the text finds as it was typed (or transliterated, or
  // in the other layout) comes first, and only a list not yet full asks for one.
  std::vector<Reading> mended;
  if (found.size() < limit)
    for (const std::string& variant : variants)
      if (const std::string mendedVariant = Mended(variant); !mendedVariant.empty())
        mended.push_back(Read(mendedVariant));
  Collect(mended, limit, found);
  // Last, each reading without the words that can find nothing: "аллергия на" as "аллергия",
  // "старческая дальнозоркость" as "дальнозоркость" when no article says "старческая".
  std::vector<Reading> relaxed;
  if (found.size() < limit)
    for (const std::string& variant : variants)
      if (const std::string kept = WithoutLostWords(variant, found.empty()); !kept.empty())
        relaxed.push_back(Read(kept));
  Collect(relaxed, limit, found);
  // Still short: terms whose headword holds one of the words, those holding most of them first
  // ("инсульт головного мозга" finds "Инсульт", whose article does not say "головного").
  if (found.size() < limit) CollectAnyWords(readings, limit, found);

  std::vector<SearchHit> hits;
  for (const Found& each : found) {
    const Xapian::Document document = index_.get_document(each.document);
    SearchHit hit = MakeHit(document, each.place);
    if (each.place == HitPlace::ArticlePhrase || each.place == HitPlace::ArticleWords) {
      std::vector<std::string> stems;
      for (const std::string& word : each.reading->words) stems.push_back(forms_.Stem(word));
      hit.snippet =
          ArticleSnippet(ReadDocument(document).text, stems, forms_.Plain(each.reading->words.back()), forms_);
    }
    hits.push_back(std::move(hit));
  }
  return hits;
}

std::vector<SearchHit> TermFinder::SameHeadword(std::string_view cp1251) {
  const std::string headword = NormalizeHeadword(cp1251);
  Xapian::Enquire enquire(index_);
  // One headword: the index's own order.
  enquire.set_query(Xapian::Query(CutTerm("H" + headword)));
  std::vector<SearchHit> hits;
  const Xapian::MSet matches = enquire.get_mset(0, index_.get_doccount());
  for (auto match = matches.begin(); match != matches.end(); ++match)
    if (HasHeadword(match.get_document(), headword)) hits.push_back(MakeHit(match.get_document(), HitPlace::Headword));
  return hits;
}

std::optional<IndexedTerm> TermFinder::StoredTerm(std::int32_t key) const {
  try {
    return ReadDocument(index_.get_document(DocumentOf(key)));
  } catch (const Xapian::DocNotFoundError&) {
    return std::nullopt;
  }
}

TermFinder::Reading TermFinder::Read(const std::string& variant) const {
  Reading reading{NormalizeHeadword(variant), {}, HasCapitalsOnly(variant)};
  for (const TextWord& word : SplitWords(reading.headword)) reading.words.push_back(word.text);
  return reading;
}

// Place by place, each reading in turn, until `limit` different terms are found.
void TermFinder::Collect(const std::vector<Reading>& readings, std::size_t limit, std::vector<Found>& found) const {
  // An abbreviation typed in capitals comes before the headwords that begin with the text; typed in
  // small letters, after them ("аг" begins many headwords).
  struct Step {
    HitPlace place;
    bool capitals;
  };
  static constexpr Step kSteps[] = {
      {HitPlace::Headword, false},     {HitPlace::HeadwordForm, false}, {HitPlace::Abbreviation, true},
      {HitPlace::HeadwordStart, false}, {HitPlace::Abbreviation, false}, {HitPlace::HeadwordWords, false},
      {HitPlace::Origin, false},       {HitPlace::ArticlePhrase, false}, {HitPlace::ArticleWords, false}};
  for (const Step& step : kSteps) {
    const HitPlace place = step.place;
    for (const Reading& reading : readings) {
      if (found.size() >= limit) return;
      if (place == HitPlace::Abbreviation && reading.capitals != step.capitals) continue;
      if (place == HitPlace::HeadwordStart) {
        CollectHeadwordStarts(reading, limit, found);
        continue;
      }
      const std::optional<Xapian::Query> query = PlaceQuery(place, reading);
      if (!query) continue;
      HeadwordOrder headwordOrder;
      Xapian::Enquire enquire(index_);
      enquire.set_query(*query);
      // Forms of a headword in the order of the headwords; text places by relevance.
      if (place == HitPlace::HeadwordForm) enquire.set_sort_by_key_then_relevance(&headwordOrder, false);
      // Those found already may come again: ask for as many more; a phrase is checked in the
      // stored text of the articles that hold all its words.
      const bool phrase = place == HitPlace::ArticlePhrase && reading.words.size() > 1;
      const Xapian::MSet matches = enquire.get_mset(0, static_cast<Xapian::doccount>(phrase ? limit * 3 : limit));
      for (auto match = matches.begin(); match != matches.end() && found.size() < limit; ++match) {
        const Xapian::docid document = *match;
        if (std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.document == document; })) continue;
        if (phrase && !HasPhrase(ReadDocument(match.get_document()).text, reading.words, forms_)) continue;
        if (place == HitPlace::Headword && !HasHeadword(match.get_document(), reading.headword)) continue;
        found.push_back({document, place, &reading});
      }
    }
  }
}

void TermFinder::CollectAnyWords(const std::vector<Reading>& readings, std::size_t limit,
                                 std::vector<Found>& found) const {
  for (const Reading& reading : readings) {
    if (reading.words.size() < 2) continue;
    std::vector<Xapian::Query> words;
    std::vector<Xapian::Query> headwordWords;
    for (const std::string& word : reading.words) {
      if (word.size() < 3) continue;
      const std::string plain = forms_.Plain(word);
      const std::string stem = forms_.Stem(word);
      const Xapian::Query inHeadword(Xapian::Query::OP_OR, Xapian::Query("W" + plain), Xapian::Query("S" + stem));
      const Xapian::Query anywhere[] = {Xapian::Query(Xapian::Query::OP_SCALE_WEIGHT, inHeadword, 4),
                                        Xapian::Query("O" + stem), Xapian::Query("B" + stem)};
      words.emplace_back(Xapian::Query::OP_OR, std::begin(anywhere), std::end(anywhere));
      headwordWords.push_back(inHeadword);
    }
    if (words.size() < 2) continue;
    // A headword must hold one of the words: the articles alone bring loose company.
    Xapian::Enquire enquire(index_);
    enquire.set_query(Xapian::Query(Xapian::Query::OP_AND_MAYBE,
                                    Xapian::Query(Xapian::Query::OP_OR, headwordWords.begin(), headwordWords.end()),
                                    Xapian::Query(Xapian::Query::OP_OR, words.begin(), words.end())));
    const Xapian::MSet matches = enquire.get_mset(0, static_cast<Xapian::doccount>(limit));
    for (auto match = matches.begin(); match != matches.end() && found.size() < limit; ++match) {
      const Xapian::docid document = *match;
      if (std::none_of(found.begin(), found.end(), [&](const Found& f) { return f.document == document; }))
        found.push_back({document, HitPlace::ArticleWords, &reading});
    }
  }
}

// The first `limit` terms whose headword begins with the reading, in the order of the headwords
// (as the H terms are sorted); those found already are not taken again.
void TermFinder::CollectHeadwordStarts(const Reading& reading, std::size_t limit, std::vector<Found>& found) const {
  if (reading.headword.empty()) return;
  const std::string prefix = "H" + reading.headword;
  // A text longer than a term holds is looked for by its cut start, then checked in full.
  const bool cut = HeadwordTermCut(reading.headword);
  const std::string termPrefix = CutTerm(prefix);
  std::size_t seen = 0;
  for (auto term = index_.allterms_begin(termPrefix); term != index_.allterms_end(termPrefix); ++term) {
    for (auto posting = index_.postlist_begin(*term); posting != index_.postlist_end(*term); ++posting) {
      if (seen >= limit || found.size() >= limit) return;
      const Xapian::docid document = *posting;
      if (cut && !NormalHeadword(index_.get_document(document)).starts_with(reading.headword)) continue;
      ++seen;
      if (std::none_of(found.begin(), found.end(), [&](const Found& f) { return f.document == document; }))
        found.push_back({document, HitPlace::HeadwordStart, &reading});
    }
  }
}

std::optional<Xapian::Query> TermFinder::PlaceQuery(HitPlace place, const Reading& reading) const {
  if (reading.headword.empty()) return std::nullopt;
  // Origins and articles are indexed without their words of one or two letters.
  std::vector<std::string> textWords;
  for (const std::string& word : reading.words)
    if (word.size() >= 3) textWords.push_back(word);
  switch (place) {
    case HitPlace::Headword: return Xapian::Query(CutTerm("H" + reading.headword));
    case HitPlace::HeadwordForm: {
      std::string stems;
      for (const std::string& word : reading.words) stems += (stems.empty() ? "" : " ") + forms_.Stem(word);
      if (stems.empty()) return std::nullopt;
      return Xapian::Query(CutTerm("E" + stems));
    }
    case HitPlace::Abbreviation:
      if (reading.words.size() != 1 || !MayBeAbbreviation(reading.words[0])) return std::nullopt;
      return Xapian::Query(kAbbreviationPrefix + reading.words[0]);
    case HitPlace::HeadwordStart: return std::nullopt;
    case HitPlace::HeadwordWords:
      if (reading.words.empty()) return std::nullopt;
      return WordsQuery(reading.words, "W", "S");
    case HitPlace::Origin:
      if (textWords.empty()) return std::nullopt;
      return WordsQuery(textWords, "O", "O");
    case HitPlace::ArticlePhrase:
      if (textWords.empty()) return std::nullopt;
      return WordsQuery(textWords, "B", "B");
    case HitPlace::ArticleWords:
      if (textWords.size() < 2) return std::nullopt;
      return WordsQuery(textWords, "B", "B");
  }
  return std::nullopt;
}

// Every word must be there (as itself or in another form); the last, which may still be being
// typed, may also be the beginning of a word.
Xapian::Query TermFinder::WordsQuery(const std::vector<std::string>& words, const char* plainPrefix,
                                     const char* stemPrefix) const {
  std::vector<Xapian::Query> parts;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string plain = CutTerm(plainPrefix + forms_.Plain(words[i]));
    const std::string stem = CutTerm(stemPrefix + forms_.Stem(words[i]));
    std::vector<Xapian::Query> forms{Xapian::Query(plain)};
    if (stem != plain) forms.emplace_back(stem);
    if (i + 1 == words.size()) {
      forms.emplace_back(Xapian::Query::OP_WILDCARD, plain, kWordStartExpansion,
                         Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
      // "гипертонии" for "гипертоническая": the stem begins the word of another form.
      if (stem != plain && Letters(stem) >= kShortestStemStart + std::strlen(stemPrefix))
        forms.emplace_back(Xapian::Query::OP_WILDCARD, stem, kWordStartExpansion,
                           Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
    }
    parts.emplace_back(Xapian::Query::OP_OR, forms.begin(), forms.end());
  }
  return Xapian::Query(Xapian::Query::OP_AND, parts.begin(), parts.end());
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
      const std::string suggestion = MendedWord(forms_.Spelling(word));
      if (!suggestion.empty()) {
        word = text::Utf8ToCp1251(suggestion);
        changed = true;
      }
    }
    mended += (mended.empty() ? "" : " ") + word;
  }
  return changed ? mended : std::string();
}

// The variant's words that the index knows, of three letters or more (a shorter last one is kept
// unless `nothingFound`); empty when that leaves all of them or none.
std::string TermFinder::WithoutLostWords(const std::string& variant, bool nothingFound) const {
  const std::vector<TextWord> words = SplitWords(NormalizeHeadword(variant));
  std::string kept;
  std::size_t keptWords = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool last = i + 1 == words.size();
    // A short last word may be a word still being typed; it goes only when nothing was found.
    const bool shortWord = words[i].text.size() < 3 && (!last || nothingFound);
    if (shortWord || !Known(words[i].text, last)) continue;
    kept += (kept.empty() ? "" : " ") + words[i].text;
    ++keptWords;
  }
  return keptWords == 0 || keptWords == words.size() ? std::string() : kept;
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
