#pragma once
// The index for a process that does not show the handbook (the command line). When the handbook
// can be attached, the index is first brought in step with it (built if need be); when a running
// copy of the program holds the handbook, the index that copy keeps in step is read as it is.
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <xapian.h>

namespace text {
class TTransliterator;
}

namespace search {

class TermFinder;

class OfflineIndex {
 public:
  // Why there is nothing to read; the message is Russian, Windows-1251.
  struct Unavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  // The cache folder cannot hold an index (a file in its place, a read-only or special folder);
  // the handbook itself was free and can be read without one.
  struct NoIndex : Unavailable {
    using Unavailable::Unavailable;
  };

  // How long a command waits, while another process holds the handbook and builds the index, for
  // that build to end; longer than the first build of the demo handbook by far.
  static constexpr std::chrono::seconds kMostWait{60};
  // A holder that builds nothing (the index is missing or unfinished, and no process writes it) is
  // not waited for longer than this.
  static constexpr std::chrono::seconds kNobodyBuildingWait{3};

  // Throws Unavailable or NoIndex. While another process holds the handbook and the index is not
  // in step, waits (bounded, see above) for the build to end.
  OfflineIndex(const std::filesystem::path& handbookFile, const std::filesystem::path& indexFolder,
               std::unique_ptr<text::TTransliterator> transliterator);
  ~OfflineIndex();
  // The finder refers to the index held here.
  OfflineIndex(const OfflineIndex&) = delete;
  OfflineIndex& operator=(const OfflineIndex&) = delete;

  TermFinder& Finder() { return *finder_; }
  // False when the index read is one a build has not finished (the running program's, while it
  // builds it): hits may be missing.
  bool InStep() const { return inStep_; }

 private:
  std::unique_ptr<text::TTransliterator> transliterator_;
  Xapian::Database index_;
  std::unique_ptr<TermFinder> finder_;
  bool inStep_ = false;
};

}  // namespace search
