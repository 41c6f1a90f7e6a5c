/*
 * Find answers from memory under mutex_ and returns null when the database is needed. The caller
 * then runs Build on the database's thread, which first lets Learn re-read the latest publication.
 * It then reads and compresses outside the lock and keeps the result, evicting the least recently
 * used documents past the byte bound. Learn alone replaces boundaries_ and drops the kept
 * documents, and only when the publication number changed.
 */
#include "producer/UpdateCache.h"

#include <algorithm>

#include "exchange/UpdateDocumentWriter.h"
#include "producer/CommitOrRollBack.h"
#include "producer/GzipStream.h"
#include "producer/PublishedHandbook.h"

namespace producer {
namespace {

// An update with no terms, or with no categories, becomes an empty BuiltUpdate (termCount 0) with
// no document.
std::shared_ptr<const BuiltUpdate> Build(const PublishedUpdate& published) {
  auto built = std::make_shared<BuiltUpdate>();
  if (published.terms.empty() || published.categories.empty()) return built;
  built->termCount = published.terms.size();
  built->document = exchange::WriteUpdateDocument(std::nullopt, published.categories, published.terms);
  built->gzipBody = GzipCompress(built->document);
  return built;
}

// One shared empty update, given when no publication time lies at or after the date. Such dates
// are answered without building or keeping anything.
const std::shared_ptr<const BuiltUpdate>& Nothing() {
  static const auto nothing = std::make_shared<const BuiltUpdate>();
  return nothing;
}

std::size_t SizeOf(const BuiltUpdate& update) { return update.document.size() + update.gzipBody.size(); }

}  // namespace

std::optional<std::string> UpdateCache::BoundaryOf(const std::string& since) const {
  // Takes the first boundary at or after `since`. With boundaries "2009-01-05 10:00:00" and
  // "2009-03-01 08:00:00", since "2009-02-01 00:00:00" maps to the second; no term was stamped
  // between, so both give the same terms. A date after the last boundary maps to none.
  const auto at = std::ranges::lower_bound(boundaries_, since);
  if (at == boundaries_.end()) return std::nullopt;
  return *at;
}

std::shared_ptr<const BuiltUpdate> UpdateCache::Find(const std::string& since, bool& refreshDue) {
  const std::lock_guard lock(mutex_);
  refreshDue = false;
  // Nothing learned yet: null, so the caller builds, and the build learns.
  if (publication_ < 0) return nullptr;
  if (Stale()) {
    // One refresh asks the database again; meanwhile everyone is answered from what is kept,
    // however long the database takes.
    const auto now = std::chrono::steady_clock::now();
    // refreshAsked_ starts at the epoch and Learn resets it, so the first Find after going stale
    // asks at once. Later Finds ask again only after kRefreshPatience if the refresh has not
    // landed.
    if (now - refreshAsked_ >= kRefreshPatience) {
      refreshAsked_ = now;
      refreshDue = true;
    }
  }
  const std::optional<std::string> boundary = BoundaryOf(since);
  if (!boundary) return Nothing();
  const auto kept = documents_.find(*boundary);
  // Null means a build is needed for this boundary.
  if (kept == documents_.end()) return nullptr;
  // uses_ only grows, so lastUse orders documents by last access.
  kept->second.lastUse = ++uses_;
  return kept->second.update;
}

bool UpdateCache::Stale() const {
  return publication_ < 0 || std::chrono::steady_clock::now() - checked_ >= recheck_;
}

void UpdateCache::Learn(store::Database& database, bool always) {
  {
    const std::lock_guard lock(mutex_);
    if (!always && !Stale()) return;
  }
  // The latest publication first: the times read after it in the same transaction match it.
  const int latest = LatestPublication(database);
  const std::lock_guard lock(mutex_);
  checked_ = std::chrono::steady_clock::now();
  // checked_ restarts the recheck period even when nothing changed.
  refreshAsked_ = {};
  // An unchanged number keeps the boundaries and every kept document.
  if (latest == publication_) return;
  std::vector<std::string> boundaries = PublicationTimes(database);
  std::ranges::sort(boundaries);
  boundaries_ = std::move(boundaries);
  publication_ = latest;
  documents_.clear();
  bytes_ = 0;
}

void UpdateCache::Refresh(store::Database& database) {
  CommitOrRollBack(database, [&] {
    Learn(database, true);
    return 0;
  });
}

void UpdateCache::Keep(const std::string& boundary, std::shared_ptr<const BuiltUpdate> update) {
  bytes_ += SizeOf(*update);
  documents_[boundary] = {std::move(update), ++uses_};
  // While over the bound, evicts the least recently used document found by a linear scan, but
  // never the last one. A single document larger than the bound therefore stays.
  while (bytes_ > byteBound_ && documents_.size() > 1) {
    auto oldest = documents_.begin();
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    bytes_ -= SizeOf(*oldest->second.update);
    documents_.erase(oldest);
  }
}

std::shared_ptr<const BuiltUpdate> UpdateCache::Build(store::Database& database, const std::string& since) {
  return CommitOrRollBack(database, [&]() -> std::shared_ptr<const BuiltUpdate> {
    Learn(database, false);
    std::optional<std::string> boundary;
    {
      const std::lock_guard lock(mutex_);
      boundary = BoundaryOf(since);
      if (!boundary) return Nothing();
      // A document kept meanwhile for the same boundary is given without reading again.
      if (const auto kept = documents_.find(*boundary); kept != documents_.end()) return kept->second.update;
    }
    // Read and compressed without the lock: lookups go on meanwhile.
    std::shared_ptr<const BuiltUpdate> built = producer::Build(ReadPublishedSince(database, *boundary));
    const std::lock_guard lock(mutex_);
    ++builds_;
    // Kept under the boundary, not `since`, so every later date that maps to it finds it.
    Keep(*boundary, built);
    return built;
  });
}

std::size_t UpdateCache::KeptBytes() const {
  const std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t UpdateCache::Builds() const {
  const std::lock_guard lock(mutex_);
  return builds_;
}

}  // namespace producer
