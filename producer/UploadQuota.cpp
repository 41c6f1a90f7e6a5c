#include "producer/UploadQuota.h"

namespace producer {

std::string UploadQuota::Take(const std::string& address, long day) {
  const std::lock_guard lock(mutex_);
  if (day != day_) {
    day_ = day;
    taken_ = 0;
    byAddress_.clear();
  }
  if (taken_ >= total_)
    return "the server takes " + std::to_string(total_) + " change sets a day; send yours again tomorrow";
  int& mine = byAddress_[address];
  if (mine >= perAddress_)
    return "the server takes " + std::to_string(perAddress_) + " change sets a day from one address; send yours again tomorrow";
  ++mine;
  ++taken_;
  return {};
}

void UploadQuota::GiveBack(const std::string& address) {
  const std::lock_guard lock(mutex_);
  if (const auto mine = byAddress_.find(address); mine != byAddress_.end() && mine->second > 0) {
    --mine->second;
    --taken_;
  }
}

}  // namespace producer
