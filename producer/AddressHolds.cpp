/*
 * Counts requests under way per address, up to most_, under one mutex.
 */
#include "producer/AddressHolds.h"

namespace producer {

bool AddressHolds::Hold(const std::string& address) {
  const std::lock_guard lock(mutex_);
  int& held = held_[address];
  if (held >= most_) return false;
  ++held;
  return true;
}

void AddressHolds::Release(const std::string& address) {
  const std::lock_guard lock(mutex_);
  // An entry is erased when its count reaches zero, so the map holds only addresses with requests
  // still under way.
  if (const auto held = held_.find(address); held != held_.end() && --held->second <= 0) held_.erase(held);
}

}  // namespace producer
