#pragma once
// Which hits a look-up from outside the program shows: the best one's article, or, when several
// are equally good (the same headword or form in more than one category), all of them to choose
// from rather than a guess.
#include <cstddef>
#include <vector>

#include "search/SearchHit.h"

namespace app {

// How many hits a look-up asks the index for, and how many a choice lists at most.
inline constexpr std::size_t kLookupHitsAsked = 12;

// `hits` best first, as the index ranks them. The hits tied with the best: those of the best's
// place when that is the headword itself or one of its forms; else the best alone. Empty for none.
std::vector<search::SearchHit> EquallyGoodHits(const std::vector<search::SearchHit>& hits);

}  // namespace app
