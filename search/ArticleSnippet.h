#pragma once
// A short piece of an article around the first place where the words looked for stand, the
// match marked.
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchHit.h"

namespace search {

class WordForms;

// `stems` are the stems (WordForms) of the words looked for; `lastWordStart`, a normalised
// Windows-1251 word, also matches a word it begins (the word still being typed). Empty when
// nothing matches.
Snippet ArticleSnippet(std::string_view articleText, const std::vector<std::string>& stems,
                       const std::string& lastWordStart, const WordForms& forms);
// Whether `words` (normalised Windows-1251, the last maybe still being typed) stand in the article
// one after another, in any of their forms.
bool HasPhrase(std::string_view articleText, const std::vector<std::string>& words, const WordForms& forms);

}  // namespace search
