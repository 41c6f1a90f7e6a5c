#pragma once
// The index for a process that does not show the handbook (the command line). When the handbook
// can be attached, the index is first brought in step with it (built if need be); when a running
// copy of the program holds the handbook, the index that copy keeps in step is read as it is.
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

  // Throws Unavailable.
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
