#pragma once
// What the reader may have meant: the text as typed, Latin letters read as a transliteration of
// Russian (the handbook's own table) and as a Latin medical name, and the text as it would be in
// the other keyboard layout.
// Windows-1251; the text as typed comes first, no text twice.
#include <string>
#include <string_view>
#include <vector>

namespace text {
class TTransliterator;
}

namespace search {

// `transliterator` may be null (no table).
std::vector<std::string> TypingVariants(std::string_view cp1251, text::TTransliterator* transliterator);

}  // namespace search
