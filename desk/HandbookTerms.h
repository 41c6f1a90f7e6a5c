#pragma once
// What the reader's entries need to know of the handbook: which keys are still there and under
// which headword and category, and which terms a headword names. Each look-up has a query of its
// own, so the term list and the search keep their rows.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {
class Database;
}

namespace desk {

struct PresentTerm {
  std::string headword;  // Windows-1251, trailing blanks removed
  std::int32_t section = 0;
};

// The keys of `keys` that the handbook still holds, with their headwords and categories.
std::map<std::int32_t, PresentTerm> PresentTerms(store::Database& database, const std::vector<std::int32_t>& keys);

// The same for one key; nullopt when it is gone.
std::optional<PresentTerm> PresentTermOf(store::Database& database, std::int32_t key);

// The keys of the terms whose headword is `headword`, letter case and blanks at either end aside.
std::vector<std::int32_t> KeysOfHeadword(store::Database& database, std::string_view headword);

// Every term under its headword upper-cased as the look-up above compares it (trailing blanks
// removed), with the handbook's own spelling: many headwords looked up in one reading.
struct NamedTerm {
  std::int32_t key = 0;
  std::string headword;  // Windows-1251, trailing blanks removed
};
std::map<std::string, std::vector<NamedTerm>> TermsByHeadword(store::Database& database);

// Only the headwords of a map of present terms.
std::map<std::int32_t, std::string> HeadwordsOf(const std::map<std::int32_t, PresentTerm>& terms);

}  // namespace desk
