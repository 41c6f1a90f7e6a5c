#include "browse/TermSearch.h"

#include "platform/MessageBoxes.h"
#include "search/SearchIndex.h"
#include "store/Query.h"
#include "store/QuoteLiteral.h"
#include "store/Statements.h"
#include "text/AnsiCase.h"
#include "text/Cp1251.h"
#include "text/Format.h"

namespace browse {

std::string SearchTooShortMessage() { return text::Utf8ToCp1251("Пожалуйста, конкретизируйте поиск"); }

std::string NothingFoundMessage() { return text::Utf8ToCp1251("Не найдено ни одной записи"); }

std::string SearchStatement(std::string_view typed) {
  // Quotes doubled, so the text cannot end the literal and rewrite the statement.
  const std::string body = store::LiteralBody(text::AnsiUpperCase(typed));
  return text::Format(store::statements::SearchTerms, {body, body});
}

bool LongEnoughToSearch(std::string_view typed) {
  if (typed.size() >= static_cast<std::size_t>(kShortestSearchText)) return true;
  platform::Boxes().Ask(SearchTooShortMessage(), "", platform::MessageButtons::Ok, platform::MessageIcon::None);
  return false;
}

std::optional<std::vector<search::SubstringHit>> SearchTermsInIndex(search::SearchIndex& index, std::string_view typed) {
  // The origin holds at most 2,000 characters; longer texts are left to the statement and whatever
  // the server makes of them.
  constexpr std::size_t kLongestAnswered = 2000;
  constexpr unsigned char kNoCharacter = 0x98;
  if (typed.size() > kLongestAnswered) return std::nullopt;
  for (const char c : typed)
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) == kNoCharacter) return std::nullopt;
  return index.FindSubstring(text::AnsiUpperCase(typed));
}

bool SearchTerms(store::Query& hits, std::string_view typed) {
  if (!LongEnoughToSearch(typed)) return false;
  hits.SetSQL(SearchStatement(typed));
  hits.Open();
  return true;
}

}  // namespace browse
