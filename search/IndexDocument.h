#pragma once
// One term of the handbook as a document of the index, and back.
//
// A document's number is the term's key (DocumentOf). Terms (prefix + normalised Windows-1251): H
// the whole normalised headword; E the
// headword's word stems joined by blanks; W and S each headword word and stem; O origin stems; B
// article stems (no positions: a phrase is checked in the stored text); XI the category and the
// headword's first byte (InitialTerm); A the headword's initials and the abbreviations the article
// gives in parentheses (Abbreviations.h). Value: the record version.
// The data holds section, headword, origin and article text, Windows-1251, deflated (TextPacking),
// for snippets and for showing an article without the handbook.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <xapian.h>

#include "store/Records.h"

namespace search {

class WordForms;

namespace slot {
inline constexpr Xapian::valueno kVersion = 2;
}  // namespace slot

inline constexpr const char* kAbbreviationPrefix = "A";

// Xapian refuses terms above 245 bytes.
inline constexpr std::size_t kLongestTerm = 240;

// Keys (EUPH_UID) from 1 up number their documents as they are; 0 and below count down from the
// top of the numbers. The lowest key, -2147483648, has no number: the sync reads keys above it.
Xapian::docid DocumentOf(std::int32_t key);
std::int32_t KeyOf(Xapian::docid document);
std::string CutTerm(std::string term);
// The term that counts a category's headwords by their first byte: "XI<section>:<byte>", the
// byte left out for an empty headword.
std::string InitialTerm(std::int32_t section, std::string_view headword);
std::string InitialTermPrefix(std::int32_t section);

struct IndexedTerm {
  std::int32_t key = 0;
  std::string headword;  // Windows-1251, as stored without trailing blanks
  std::string origin;
  std::string text;  // the article as plain text
  std::int32_t section = 0;
};

// The row as the index reads it: trailing blanks gone, the article's HTML reduced to its text.
IndexedTerm IndexedTermOf(const store::TermRecord& term);
// `version` is the row's record version when it was read.
Xapian::Document MakeDocument(const IndexedTerm& indexed, const std::string& version, const WordForms& forms);
IndexedTerm ReadDocument(const Xapian::Document& document);
// The words a document gave the spelling data (UTF-8).
std::vector<std::string> SpellingWords(const IndexedTerm& term, const WordForms& forms);

}  // namespace search
