#pragma once
// The abbreviations a term may be looked up by: the initials of a headword of two words or more
// ("Синдром раздраженного кишечника" as "срк"), and each abbreviation its article gives in
// parentheses ("... фибрилляция предсердий (ФП) ..."). Normalised Windows-1251 (SearchText).
#include <string>
#include <string_view>
#include <vector>

namespace search {

// Abbreviations are this long, in letters.
inline constexpr std::size_t kShortestAbbreviation = 2;
inline constexpr std::size_t kLongestAbbreviation = 8;

// Empty for a headword of one word, or one whose words do not all begin with a letter.
std::string HeadwordInitials(std::string_view headword);
// Runs of capital letters standing alone in parentheses, as "(ФП)" or "(ДТЗ)"; each once.
std::vector<std::string> ParenthesisedAbbreviations(std::string_view articleText);
// Whether a typed word may be an abbreviation: letters only, of the lengths above.
bool MayBeAbbreviation(std::string_view normalisedWord);

}  // namespace search
