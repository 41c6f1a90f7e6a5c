#include "app/LookupAnswer.h"

namespace app {

std::vector<search::SearchHit> EquallyGoodHits(const std::vector<search::SearchHit>& hits) {
  if (hits.empty()) return {};
  const search::HitPlace best = hits.front().place;
  // Past the headword's own forms the index ranks the hits itself: its first is the best.
  if (best != search::HitPlace::Headword && best != search::HitPlace::HeadwordForm) return {hits.front()};
  std::vector<search::SearchHit> tied;
  for (const search::SearchHit& hit : hits)
    if (hit.place == best) tied.push_back(hit);
  return tied;
}

}  // namespace app
