#include "producer/UploadQuota.h"

#include "producer/ClientAddress.h"

namespace producer {
namespace {

std::string Tomorrow(const std::string& bound) { return "the server takes " + bound + "; send yours again tomorrow"; }

std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB of change sets a day"; }

}  // namespace

std::string UploadQuota::Take(const std::string& address, long day, std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  if (day != day_) {
    day_ = day;
    total_ = {};
    byClient_.clear();
  }
  if (total_.sets >= bounds_.sets) return Tomorrow(std::to_string(bounds_.sets) + " change sets a day");
  if (total_.bytes + bytes > bounds_.bytes) return Tomorrow(Megabytes(bounds_.bytes));
  Used& mine = byClient_[ClientOf(address)];
  if (mine.sets >= bounds_.setsPerClient)
    return Tomorrow(std::to_string(bounds_.setsPerClient) + " change sets a day from one address");
  if (mine.bytes + bytes > bounds_.bytesPerClient) return Tomorrow(Megabytes(bounds_.bytesPerClient) + " from one address");
  ++mine.sets;
  mine.bytes += bytes;
  ++total_.sets;
  total_.bytes += bytes;
  return {};
}

void UploadQuota::GiveBack(const std::string& address, std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  const auto mine = byClient_.find(ClientOf(address));
  if (mine == byClient_.end() || mine->second.sets == 0) return;
  --mine->second.sets;
  mine->second.bytes -= std::min(bytes, mine->second.bytes);
  --total_.sets;
  total_.bytes -= std::min(bytes, total_.bytes);
}

}  // namespace producer
