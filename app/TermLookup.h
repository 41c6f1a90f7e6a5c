#pragma once
// --find and --show: the search index's answers in a terminal, UTF-8, without a display. They read
// the handbook the program would open, also while the program has it open (through the index).
#include <cstdio>
#include <string>

namespace app {

// The ranked hits, one a line: headword, a tab, the category. Returns the exit status.
int RunFind(const std::string& utf8Text, int limit, std::FILE* out, std::FILE* err);
// Every article whose headword is the text (letter case and ё/е aside): headword, origin,
// article, category; none is said on `err` with status 1.
int RunShow(const std::string& utf8Headword, std::FILE* out, std::FILE* err);

}  // namespace app
