#include "producer/desk/LoginThrottle.h"

#include <algorithm>

namespace producer::desk {

LoginThrottle::LoginThrottle(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

std::chrono::milliseconds LoginThrottle::WaitFor(std::deque<Clock::time_point>& failures, Clock::time_point at) const {
  while (!failures.empty() && at - failures.front() >= kWindow) failures.pop_front();
  const int over = static_cast<int>(failures.size()) - kFreeFailures;
  if (over < 0) return std::chrono::milliseconds(0);
  std::chrono::milliseconds wait = kFirstWait;
  for (int i = 0; i < over && wait < kLongestWait; ++i) wait *= 2;
  return std::min(wait, kLongestWait);
}

std::chrono::milliseconds LoginThrottle::WaitBefore(const std::string& name, const std::string& address) {
  const Clock::time_point at = now_();
  const std::lock_guard lock(mutex_);
  return std::max(WaitFor(byName_[name], at), WaitFor(byAddress_[address], at));
}

void LoginThrottle::Failed(const std::string& name, const std::string& address) {
  const Clock::time_point at = now_();
  const std::lock_guard lock(mutex_);
  // A bounded record: past the longest wait more failures change nothing.
  for (auto* failures : {&byName_[name], &byAddress_[address]}) {
    failures->push_back(at);
    if (failures->size() > 64) failures->pop_front();
  }
  // Names and addresses without a failure in the window are forgotten, so that rotating them
  // cannot grow the record without end.
  for (auto* record : {&byName_, &byAddress_}) {
    if (record->size() <= kSweepFrom) continue;
    std::erase_if(*record, [&](const auto& entry) { return at - entry.second.back() >= kWindow; });
  }
}

}  // namespace producer::desk
