#include "search/WordForms.h"

#include "search/SearchText.h"
#include "text/Cp1251.h"

namespace search {

WordForms::WordForms() : russian_("russian") {}

std::string WordForms::Plain(std::string_view word) const { return text::Cp1251ToUtf8(word); }

std::string WordForms::Stem(std::string_view word) const {
  const std::string plain = Plain(word);
  if (!HasCyrillic(word)) return plain;
  // Stemmed twice: Snowball takes "-ит" off "гастрит" but only "-а" off "гастрита", whose stem
  // then meets the first word's only after a second pass.
  const std::string once = russian_(plain);
  if (once.empty()) return plain;
  const std::string twice = russian_(once);
  return twice.empty() ? once : twice;
}

}  // namespace search
