#include "search/WordForms.h"

#include "search/SearchText.h"
#include "text/Cp1251.h"

namespace search {

WordForms::WordForms() : russian_("russian") {}

std::string WordForms::Plain(std::string_view word) const { return std::string(word); }

std::string WordForms::Spelling(std::string_view word) const { return text::Cp1251ToUtf8(word); }

std::string WordForms::Stem(std::string_view word) const {
  if (!HasCyrillic(word)) return std::string(word);
  // Stemmed twice: Snowball takes "-ит" off "гастрит" but only "-а" off "гастрита", whose stem
  // then meets the first word's only after a second pass.
  const std::string once = russian_(text::Cp1251ToUtf8(word));
  if (once.empty()) return std::string(word);
  const std::string twice = russian_(once);
  return text::Utf8ToCp1251(twice.empty() ? once : twice);
}

}  // namespace search
