#pragma once
// Brings the index in step with the handbook: every term's key and record version
// (RDB$RECORD_VERSION, which every committed change of a row renews) is compared with what the
// index holds; new and changed terms are read and indexed again, vanished ones dropped. So one
// comparison after any commit catches every way a term is written, and at start it catches
// changes made outside the program. Category names are copied into the index's metadata.
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include <xapian.h>

#include "search/IndexDocument.h"

namespace store {
class Database;
}

namespace search {

class SubstringTableSync;
class WordForms;

class IndexSync {
 public:
  // Thrown out of Run when `stop` was set meanwhile; what was indexed so far is kept.
  struct Stopped {};

  IndexSync(Xapian::WritableDatabase& index, const WordForms& forms, const std::atomic<bool>& stop);
  // Reads the handbook in one transaction of its own, which it ends; returns the number of terms
  // indexed anew or dropped. Throws store::DatabaseError or Xapian::Error.
  std::size_t Run(store::Database& handbook);
  // A substring table brought in step by each pass too, in the same transaction.
  void KeepInStep(SubstringTableSync* substrings) { substrings_ = substrings; }

 private:
  using KeyVersion = std::pair<std::int32_t, std::int64_t>;
  std::vector<KeyVersion> ReadHandbookVersions(store::Database& handbook) const;
  std::vector<KeyVersion> IndexVersions() const;
  void CopySections(store::Database& handbook);
  void Index(store::Database& handbook, const std::vector<std::int32_t>& changed);
  void Replace(const Xapian::Document& document, const IndexedTerm& term);
  void Drop(std::int32_t key);
  void CommitNow();
  void ThrowIfStopped() const;

  Xapian::WritableDatabase& index_;
  const WordForms& forms_;
  const std::atomic<bool>& stop_;
  std::size_t pending_ = 0;
  SubstringTableSync* substrings_ = nullptr;
};

}  // namespace search
