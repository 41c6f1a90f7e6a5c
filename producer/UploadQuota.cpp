/*
 * Counts each day's uploaded change sets and bytes against several bounds at once: the server's
 * total, one client's, all new clients' together, and one network's new clients'. Take resets the
 * counts when the day number changes. It then refuses with a message at the first bound that would
 * be passed, or else adds the set to each count that applies; GiveBack takes it off again. Clients
 * become known through Know, or by having sent on the day before a change of day.
 */
#include "producer/UploadQuota.h"

#include <algorithm>
#include <vector>

#include "producer/ClientAddress.h"

namespace producer {
namespace {

std::string Tomorrow(const std::string& bound) { return "the server takes " + bound + "; send yours again tomorrow"; }

// Whole MiB, rounded down: 64 << 20 bytes gives "64 MiB".
std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB of change sets a day"; }

// Why `used` plus one set of `bytes` would pass the bound of `sets` and `bytes`, or empty.
std::string Passed(const char* whose, int usedSets, std::size_t usedBytes, int sets, std::size_t bytes,
                   std::size_t more) {
  // Refused when the set count has already reached its bound, or when this set's bytes would pass
  // the byte bound; sets are checked before bytes.
  if (usedSets >= sets) return Tomorrow(std::to_string(sets) + " change sets a day" + whose);
  if (usedBytes + more > bytes) return Tomorrow(Megabytes(bytes) + whose);
  return {};
}

}  // namespace

std::string UploadQuota::Take(const std::string& address, long day, std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  if (day != day_) {
    // Who sent yesterday is known today.
    for (const auto& [client, used] : byClient_) {
      // Once kMostKnown clients are known, no more are added, and later clients stay new.
      if (known_.size() < kMostKnown) known_.insert(client);
    }
    day_ = day;
    total_ = {};
    newClients_ = {};
    byClient_.clear();
    byNetwork_.clear();
  }
  const std::string client = ClientOf(address);
  const std::string network = NetworkOf(address);
  const bool known = known_.contains(client);
  // Looked up without adding: a refused request leaves nothing behind (made-up addresses by the
  // million would fill the maps, and become known the next day).
  const auto used = [](const std::map<std::string, Used>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? Used{} : found->second;
  };
  const Used mine = used(byClient_, client);
  const Used ours = used(byNetwork_, network);
  // The order decides which message a refused sender sees: total, own address, then, for unknown
  // clients, the new addresses' half and their network's eighth. With the default bounds that is
  // 5000 sets and 1 GiB for new addresses, and 1250 sets and 256 MiB for one network. max keeps at
  // least one set for a network when sets is below 8.
  for (const std::string& refused :
       {Passed("", total_.sets, total_.bytes, bounds_.sets, bounds_.bytes, bytes),
        Passed(" from one address", mine.sets, mine.bytes, bounds_.setsPerClient, bounds_.bytesPerClient, bytes),
        known ? std::string() : Passed(" from new addresses", newClients_.sets, newClients_.bytes, bounds_.sets / 2,
                                       bounds_.bytes / 2, bytes),
        known ? std::string() : Passed(" from one network's new addresses", ours.sets, ours.bytes,
                                       std::max(1, bounds_.sets / 8), bounds_.bytes / 8, bytes)}) {
    if (!refused.empty()) return refused;
  }
  // Only here, once the set is taken, are map entries created.
  std::vector<Used*> counted = {&total_, &byClient_[client]};
  if (!known) counted.insert(counted.end(), {&newClients_, &byNetwork_[network]});
  for (Used* counts : counted) {
    ++counts->sets;
    counts->bytes += bytes;
  }
  return {};
}

void UploadQuota::GiveBack(const std::string& address, std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  const std::string client = ClientOf(address);
  const auto mine = byClient_.find(client);
  // A client not counted today, including after the day changed, gives nothing back.
  if (mine == byClient_.end() || mine->second.sets == 0) return;
  std::vector<Used*> counted = {&total_, &mine->second};
  if (!known_.contains(client)) counted.insert(counted.end(), {&newClients_, &byNetwork_[NetworkOf(address)]});
  for (Used* used : counted) {
    // Clamped at zero so a give-back never wraps the counts.
    used->sets = std::max(0, used->sets - 1);
    used->bytes -= std::min(bytes, used->bytes);
  }
}

void UploadQuota::Know(const std::string& address) {
  const std::lock_guard lock(mutex_);
  if (known_.size() < kMostKnown) known_.insert(ClientOf(address));
}

}  // namespace producer
