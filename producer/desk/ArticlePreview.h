#pragma once
// A reader's article as the desk previews it: the card's HTML, with only the markup a reader's card
// renders kept (strong, b, i, u, em, sub, sup, br, font with a colour, character entities) and the
// "См." link shown but inert. Anything else (scripts, pictures, event attributes, other links) is
// shown as text, and the preview is flagged so that the editor looks closer.
#include <string>
#include <string_view>

namespace producer::desk {

struct ArticlePreview {
  std::string html;  // UTF-8, safe to put into a page
  bool flagged = false;
};

ArticlePreview SafeArticlePreview(std::string_view cardHtmlUtf8);

}  // namespace producer::desk
