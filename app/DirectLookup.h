#pragma once
// --find and --show answered from the handbook itself: --find when the cache cannot hold an index,
// --show always when the handbook is free (it needs no index). Texts are Windows-1251.
#include <string>
#include <string_view>
#include <vector>

#include "search/IndexDocument.h"

namespace store {
class Database;
}

namespace app {

struct DirectHit {
  search::IndexedTerm term;  // its text only for ArticlesNamed
  std::string category;
};

// Headwords holding the text, letter case aside: those that begin with it first, each group by
// headword; at most `limit`.
std::vector<DirectHit> FindHeadwords(store::Database& handbook, std::string_view text, int limit);

// The articles whose headword is `headword`, letter case and ё/е aside, by headword.
std::vector<DirectHit> ArticlesNamed(store::Database& handbook, std::string_view headword);

}  // namespace app
