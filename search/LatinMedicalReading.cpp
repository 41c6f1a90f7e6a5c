/*
 * Reads each word of the normalized text on its own. A word made only of Latin letters loses or
 * swaps a known ending, and its letters are then turned into Russian ones in UTF-8. Multi-letter
 * groups are preferred over single letters, and the result is converted to Windows-1251. Other
 * words pass unchanged. The words are joined again with single blanks.
 */
#include "search/LatinMedicalReading.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "search/SearchText.h"
#include "text/Cp1251.h"

namespace search {
namespace {

// The Latin ending that is cut off, the Latin letters put back in its place before reading, and
// the Russian UTF-8 added after reading.
struct Ending {
  std::string_view latin;
  std::string_view kept;  // Latin letters that stay, read like the rest
  std::string_view russian;
};

// Longest first. "-ia" becomes "-ия" (pneumonia), "-itis" "-ит", "-osis" "-оз"; the case endings
// of nouns go.
constexpr std::array<Ending, 7> kEndings{{{"itis", "it", ""},
                                          {"osis", "oz", ""},
                                          {"ium", "", ""},
                                          {"ia", "", "ия"},
                                          {"um", "", ""},
                                          {"us", "", ""},
                                          {"ae", "", ""}}};

struct Letters {
  std::string_view latin;
  std::string_view russian;
};

// Tried in order at each position and the first match wins, so "sch" must come before "ch", and
// "rrh" before "rh".
constexpr std::array<Letters, 14> kGroups{{{"sch", "сх"}, {"rrh", "рр"}, {"ch", "х"}, {"ph", "ф"}, {"th", "т"},
                                           {"rh", "р"}, {"kh", "х"}, {"ae", "е"}, {"oe", "е"}, {"eu", "ев"},
                                           {"qu", "кв"}, {"ts", "ц"}, {"x", "кс"}, {"y", "и"}}};

bool Vowel(char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; }

// Example: "hepatitis" reaches here as "hepatit". No group matches, so each letter maps alone: h
// is "г", giving "гепатит".
std::string ReadLetters(std::string_view word) {
  static constexpr std::string_view kSingle = "abcdefghijklmnopqrstuvwxyz";
  static constexpr std::array<std::string_view, 26> kRussian{"а", "б", "к", "д", "е", "ф", "г", "г", "и",
                                                             "й", "к", "л", "м", "н", "о", "п", "к", "р",
                                                             "с", "т", "у", "в", "в", "кс", "и", "з"};
  std::string utf8;
  for (std::size_t at = 0; at < word.size();) {
    bool grouped = false;
    for (const Letters& group : kGroups) {
      if (word.substr(at, group.latin.size()) == group.latin) {
        utf8 += group.russian;
        at += group.latin.size();
        grouped = true;
        break;
      }
    }
    if (grouped) continue;
    const char c = word[at];
    const char next = at + 1 < word.size() ? word[at + 1] : '\0';
    // Tested only after the groups, so "ch" has already been read as "х". A 'c' before e, i or y
    // is "ц", and an 's' between two vowels is "з".
    if (c == 'c' && (next == 'e' || next == 'i' || next == 'y'))
      utf8 += "ц";
    else if (c == 's' && at > 0 && Vowel(word[at - 1]) && Vowel(next))
      utf8 += "з";
    else if (const std::size_t letter = kSingle.find(c); letter != std::string_view::npos)
      utf8 += kRussian[letter];
    else
      utf8 += c;
    ++at;
  }
  return utf8;
}

std::string ReadWord(std::string_view word) {
  std::string lower;
  for (const char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only a to z after lowering counts as Latin; any other byte keeps the whole word as it was
  // given, case included.
  const bool latin = !lower.empty() && std::all_of(lower.begin(), lower.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (!latin) return std::string(word);
  std::string russianEnding;
  // Short words keep their endings: "situs" is a word of its own, not a stem.
  if (lower.size() >= 6) {
    for (const Ending& ending : kEndings) {
      // The ending must leave at least three letters; the longest-first order tries "ium" before
      // "um". Example: "myocardium" has 10 letters and becomes "myocard", which reads as
      // "миокард".
      if (lower.size() > ending.latin.size() + 2 && lower.ends_with(ending.latin)) {
        lower = lower.substr(0, lower.size() - ending.latin.size()) + std::string(ending.kept);
        // Example: "pneumonia" becomes "pneumon" plus "ия", and "eu" reads as "ев", giving
        // "пневмония".
        russianEnding = ending.russian;
        break;
      }
    }
  }
  return text::Utf8ToCp1251(ReadLetters(lower) + russianEnding);
}

}  // namespace

std::string LatinMedicalReading(std::string_view cp1251) {
  std::string read;
  for (const TextWord& word : SplitWords(NormalizeText(cp1251)))
    read += (read.empty() ? "" : " ") + ReadWord(word.text);
  return read;
}

}  // namespace search
