#pragma once
// The desktop's search (GNOME Shell, KRunner) answered on the session bus: by the running program
// from its index, or, while none runs, by a process the bus starts that reads the index alone,
// never attaches the handbook and shows no window; a chosen hit reaches or starts the program.
#include <memory>
#include <vector>

#include "platform/DesktopSearch.h"
#include "search/SearchHit.h"

namespace core {
class Handbook;
}

namespace app {

class LookupRequests;

// Hits as the desktop shows them: the headword, its category; the id names the term.
std::vector<platform::DesktopHit> DesktopHits(const std::vector<search::SearchHit>& hits);

// The running program's answers; it takes the bus name over from a process that answered before.
class SearchProviders {
 public:
  SearchProviders(core::Handbook& handbook, LookupRequests& requests);
  ~SearchProviders();

 private:
  std::unique_ptr<platform::DesktopSearch> search_;
};

// `korvand --search-provider`: answers until it has not been asked for this long, or the program
// takes the name. Returns the exit status.
inline constexpr int kSearchProviderIdleMs = 120000;
int RunSearchProvider(int& argc, char** argv);

}  // namespace app
