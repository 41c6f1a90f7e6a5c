/*
 * Turns a handbook term into a Xapian document and back. MakeDocument adds prefixed terms for the
 * normalised headword, its words and stems, its initials, the article's abbreviations, and the
 * stems of origin and article. It also stores the record version in a value slot and packs
 * section, headword, origin and text, joined by 0x1F, as the data. ReadDocument splits that data
 * again and takes the key from the document number, which DocumentOf and KeyOf map both ways.
 */
#include "search/IndexDocument.h"

#include <charconv>
#include <limits>

#include "search/Abbreviations.h"
#include "search/ArticleText.h"
#include "search/SearchText.h"
#include "search/TextPacking.h"
#include "search/WordForms.h"
#include "text/KorStrUtils.h"

namespace search {
namespace {

constexpr char kSeparator = '\x1f';
constexpr Xapian::docid kHighestDocument = std::numeric_limits<Xapian::docid>::max();
constexpr Xapian::docid kHighestKey = std::numeric_limits<std::int32_t>::max();

// Digits that cannot be read leave the value 0, since from_chars writes nothing on failure.
std::int32_t Number(const std::string& digits) {
  std::int32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// Words of one or two letters (prepositions, conjunctions, numbers) find nothing worth showing.
void AddStems(Xapian::Document& document, const std::string& text, const char* prefix, const WordForms& forms) {
  for (const TextWord& word : SplitWords(text))
    if (word.text.size() >= 3) document.add_term(CutTerm(prefix + forms.Stem(word.text)));
}

}  // namespace

// Worked: key 5 gives document 5, key 0 gives the highest docid, and key -3 gives the highest
// minus 3. The negation is done in 64 bits so that no int32 overflows.
Xapian::docid DocumentOf(std::int32_t key) {
  return key > 0 ? static_cast<Xapian::docid>(key)
                 : kHighestDocument - static_cast<Xapian::docid>(-static_cast<std::int64_t>(key));
}

std::int32_t KeyOf(Xapian::docid document) {
  // Numbers above the highest int32 belong to keys of 0 and below, so the highest docid minus 3
  // gives -3.
  return document <= kHighestKey ? static_cast<std::int32_t>(document)
                                 : -static_cast<std::int32_t>(kHighestDocument - document);
}

std::string CutTerm(std::string term) {
  if (term.size() > kLongestTerm) term.resize(kLongestTerm);
  return term;
}

std::string InitialTermPrefix(std::int32_t section) { return "XI" + std::to_string(section) + ":"; }

std::string InitialTerm(std::int32_t section, std::string_view headword) {
  return InitialTermPrefix(section) + std::string(headword.substr(0, 1));
}

IndexedTerm IndexedTermOf(const store::TermRecord& term) {
  return {term.euphUid, text::TrimTrailingBlanks(term.euphemizm), text::TrimTrailingBlanks(term.etiology),
          ArticleText(term.description), term.sectionUid};
}

Xapian::Document MakeDocument(const IndexedTerm& indexed, const std::string& version, const WordForms& forms) {
  Xapian::Document document;
  const std::string headword = NormalizeHeadword(indexed.headword);
  document.add_boolean_term(CutTerm("H" + headword));
  std::string stems;
  for (const TextWord& word : SplitWords(headword)) {
    document.add_term(CutTerm("W" + forms.Plain(word.text)));
    const std::string stem = forms.Stem(word.text);
    document.add_term(CutTerm("S" + stem));
    // Stems are joined by single blanks, so the E term matches a headword by all its stems in
    // order.
    stems += (stems.empty() ? "" : " ") + stem;
  }
  document.add_boolean_term(CutTerm("E" + stems));
  document.add_boolean_term(InitialTerm(indexed.section, indexed.headword));
  if (const std::string initials = HeadwordInitials(headword); !initials.empty())
    document.add_term(kAbbreviationPrefix + initials);
  for (const std::string& abbreviation : ParenthesisedAbbreviations(indexed.text))
    document.add_term(kAbbreviationPrefix + abbreviation);
  AddStems(document, indexed.origin, "O", forms);
  AddStems(document, indexed.text, "B", forms);
  document.add_value(slot::kVersion, version);
  // ReadDocument needs the first three fields to hold no 0x1F byte; the article, which comes last,
  // may hold any byte.
  document.set_data(PackText(std::to_string(indexed.section) + kSeparator + indexed.headword + kSeparator +
                             indexed.origin + kSeparator + indexed.text));
  return document;
}

IndexedTerm ReadDocument(const Xapian::Document& document) {
  const std::string data = UnpackText(document.get_data());
  std::string parts[4];
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t end = i == 3 ? data.size() : data.find(kSeparator, at);
    // Data with fewer separators leaves the missing fields empty and the section 0.
    if (end == std::string::npos) break;
    parts[i] = data.substr(at, end - at);
    at = end + 1;
  }
  // The document's number is the key.
  return {KeyOf(document.get_docid()), parts[1], parts[2], parts[3], Number(parts[0])};
}

std::vector<std::string> SpellingWords(const IndexedTerm& term, const WordForms& forms) {
  std::vector<std::string> words;
  // Headwords and origins only: the articles' words would make the spelling data several times
  // bigger and slower to build, and readers type headwords.
  for (const std::string* field : {&term.headword, &term.origin})
    for (const TextWord& word : SplitWords(*field))
      if (word.text.size() >= 4) words.push_back(forms.Spelling(word.text));
  return words;
}

}  // namespace search
