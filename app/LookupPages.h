#pragma once
// What a look-up card shows when it has no single article to show: the equally good hits to
// choose from, or a few words on what happened. Windows-1251 HTML fragments, as a card takes them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/LookupRequest.h"
#include "search/SearchHit.h"

namespace app {

// The choice: each hit a link (ChoiceLink) with its headword and category.
std::string ChoicePage(std::string_view lookedUpUtf8, const std::vector<search::SearchHit>& hits);
// The link target of a hit in the choice page, and back; none for any other target.
std::string ChoiceLink(const search::SearchHit& hit);
std::optional<TermOfId> ChosenTermOf(std::string_view href);

// Nothing in the handbook fits the text.
std::string NotFoundPage(std::string_view lookedUpUtf8);
// The desktop's search offered a term that is no longer in the handbook.
std::string GoneTermPage();
// --popup found no selection: how to make one, and how to bind the key.
std::string EmptySelectionPage();
// The search index could not be made; `why` is the index's own message (Windows-1251).
std::string NoIndexPage(std::string_view why);

}  // namespace app
