#pragma once
// The handbook's search index for the run: opened or built on a thread of its own, with its own
// attachment to the handbook, and brought in step whenever asked (after every commit the program
// makes, and once at start for changes made outside it). The window's thread asks it for
// suggestions; until the first pass is done it has none, and the caller goes on as without it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "search/HeadwordInitials.h"
#include "search/SearchHit.h"
#include "search/SubstringTable.h"

namespace text {
class TTransliterator;
}

namespace search {

class TermFinder;

class SearchIndex {
 public:
  SearchIndex();
  ~SearchIndex();
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  // The finder's transliterator (the handbook's table); set before Start.
  void SetTransliterator(std::unique_ptr<text::TTransliterator> transliterator);
  // Starts the index's thread on the handbook `databaseName` (as the program attached it) with the
  // index in `folder`; a missing, damaged or outdated index there is built anew.
  void Start(const std::string& databaseName, const std::filesystem::path& folder);
  // Ends the thread (an unfinished build resumes at the next start). Never throws.
  void Stop();
  // Another pass is wanted: the handbook changed. Cheap; returns at once.
  void RequestSync();

  // Whether the first pass has ended and suggestions can be given.
  bool Ready() const { return passes_.load() > 0; }
  // What stopped the thread, empty while it works (Windows-1251 or ASCII).
  std::string Failure() const;
  // Waits until every pass asked for before the call has ended; false on time-out or failure.
  bool WaitInStep(int milliseconds);

  // The window's thread only. Empty until ready.
  std::vector<SearchHit> Find(std::string_view cp1251, std::size_t limit);
  // The best hit, for a look-up that wants one article.
  std::optional<SearchHit> BestHit(std::string_view cp1251);
  // The terms whose headword or origin, upper-cased, is `like` "%<upperText>%", ordered as
  // `order by` the headword orders them: the result list's statement answered from the substring
  // table. None unless every pass asked for has ended (a commit asks for one), so that the
  // answer is the handbook's as it stands.
  std::optional<std::vector<SubstringHit>> FindSubstring(std::string_view upperText);
  // How many headwords of the category begin with each byte, as of the last pass; none until
  // ready.
  std::optional<HeadwordInitials> Initials(std::int32_t section);

 private:
  void Work(std::string databaseName, std::filesystem::path folder);
  TermFinder* Finder();

  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable passed_;
  std::uint64_t requested_ = 0;
  std::uint64_t done_ = 0;
  bool stopping_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> passes_{0};
  std::string failure_;
  std::filesystem::path folder_;

  struct Reader;
  std::unique_ptr<Reader> reader_;
  std::unique_ptr<text::TTransliterator> transliterator_;
};

}  // namespace search
