#pragma once
// The update documents the server has built. The document for a date holds the terms published
// at or after it, so it changes only where a publication lies: every date between two publication
// times gets the same document. Documents are kept by that publication time, not by the date a
// reader sends, so however many dates readers send, at most one document a publication time is
// built. Looking up is in memory and never waits for a build; building runs on the database's
// thread. A new publication drops every document kept; the kept bytes have a bound.
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace store {
class Database;
}

namespace producer {

struct BuiltUpdate {
  std::size_t termCount = 0;  // 0: nothing to send, and no document
  std::string document;       // digest line first
  std::string gzipBody;       // what the download sends to a client that accepts gzip
};

class UpdateCache {
 public:
  // `recheck`: how long the publications learned are trusted before the database is asked again
  // (what an editor publishes reaches readers this much later at most). `byteBound`: the kept
  // documents' bytes; the one built last is kept even when it alone is larger.
  UpdateCache(std::chrono::milliseconds recheck, std::size_t byteBound) : recheck_(recheck), byteBound_(byteBound) {}

  // The update since `since` (a checked timestamp text) when it is known without the database;
  // else null: Build it. A kept document is given even when what was learned grew old
  // (`recheck`): then `refreshDue` is set once (again after kRefreshPatience) and the caller has
  // Refresh run behind the readers, who never wait for it.
  std::shared_ptr<const BuiltUpdate> Find(const std::string& since, bool& refreshDue);
  std::shared_ptr<const BuiltUpdate> Find(const std::string& since) {
    bool refreshDue = false;
    return Find(since, refreshDue);
  }

  // On the database's thread. Each is one transaction. Refresh asks for the latest publication
  // whether or not it is due; Build only when it is.
  void Refresh(store::Database& database);
  std::shared_ptr<const BuiltUpdate> Build(store::Database& database, const std::string& since);

  std::size_t KeptBytes() const;
  std::size_t Builds() const;

 private:
  // Called with mutex_ held.
  std::optional<std::string> BoundaryOf(const std::string& since) const;
  bool Stale() const;
  // Asks the database for the latest publication unless what was learned is recent enough.
  void Learn(store::Database& database, bool always);
  void Keep(const std::string& boundary, std::shared_ptr<const BuiltUpdate> update);

  struct Kept {
    std::shared_ptr<const BuiltUpdate> update;
    std::size_t lastUse = 0;
  };
  const std::chrono::milliseconds recheck_;
  const std::size_t byteBound_;
  mutable std::mutex mutex_;
  static constexpr std::chrono::seconds kRefreshPatience{5};
  std::chrono::steady_clock::time_point checked_;
  std::chrono::steady_clock::time_point refreshAsked_;
  int publication_ = -1;  // -1: nothing learned yet
  std::vector<std::string> boundaries_;  // the distinct publication times of terms, ascending
  std::map<std::string, Kept> documents_;
  std::size_t bytes_ = 0;
  std::size_t uses_ = 0;
  std::size_t builds_ = 0;
};

}  // namespace producer
