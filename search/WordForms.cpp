#include "search/WordForms.h"

#include "search/SearchText.h"
#include "text/Cp1251.h"

namespace search {
namespace {

constexpr std::size_t kStemsKept = 10000;

}  // namespace

WordForms::WordForms() : russian_("russian") {}

std::string WordForms::Plain(std::string_view word) const { return std::string(word); }

std::string WordForms::Spelling(std::string_view word) const { return text::Cp1251ToUtf8(word); }

std::string WordForms::Stem(std::string_view word) const {
  if (!HasCyrillic(word)) return std::string(word);
  std::string key(word);
  if (const auto known = stems_.find(key); known != stems_.end()) return known->second;
  // Stemmed twice: Snowball takes "-ит" off "гастрит" but only "-а" off "гастрита", whose stem
  // then meets the first word's only after a second pass.
  const std::string once = russian_(text::Cp1251ToUtf8(word));
  const std::string twice = once.empty() ? std::string() : russian_(once);
  std::string stem = once.empty() ? key : text::Utf8ToCp1251(twice.empty() ? once : twice);
  if (stems_.size() >= kStemsKept) stems_.clear();
  stems_.emplace(std::move(key), stem);
  return stem;
}

}  // namespace search
