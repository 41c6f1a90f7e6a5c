/*
 * Builds the texts the reader may have meant: the typed text first, then, for Latin letters,
 * readings via the transliteration table, as a Latin medical name and as Cyrillic keys, and, for
 * Cyrillic letters, the Latin keys.
 */
#include "search/TypingVariants.h"

#include <algorithm>

#include "search/KeyboardLayout.h"
#include "search/LatinMedicalReading.h"
#include "search/SearchText.h"
#include "text/Transliterator.h"

namespace search {

std::vector<std::string> TypingVariants(std::string_view cp1251, text::TTransliterator* transliterator) {
  std::vector<std::string> variants{std::string(cp1251)};
  const auto add = [&variants](std::string variant) {
    // The typed text skips this check, so it always stays first even if it normalises to nothing.
    // Any later variant is dropped if it does, or if it repeats one already kept.
    if (!NormalizeHeadword(variant).empty() && std::find(variants.begin(), variants.end(), variant) == variants.end())
      variants.push_back(std::move(variant));
  };
  if (HasLatin(cp1251)) {
    // The table knows lower-case keys only.
    if (transliterator && transliterator->SingleRules().size() > 0) add(transliterator->Transliterate(NormalizeText(cp1251)));
    add(LatinMedicalReading(cp1251));
    add(LatinKeysToCyrillic(cp1251));
  }
  // A text holding both alphabets gets both directions.
  if (HasCyrillic(cp1251)) add(CyrillicToLatinKeys(cp1251));
  return variants;
}

}  // namespace search
