#pragma once
// The differences between a published text and a reader's, word by word, as HTML: unchanged runs
// as text, removed words in <del>, added ones in <ins>, everything escaped. Words are runs of
// letters and digits; blanks and punctuation are pieces of their own, so a changed comma shows.
#include <string>
#include <string_view>

namespace producer::desk {

// Texts of more pieces than the comparison may cost (a few million pairs) are shown as one
// removal and one addition after their common beginning and end.
std::string WordDiffHtml(std::string_view publishedUtf8, std::string_view proposedUtf8);

}  // namespace producer::desk
