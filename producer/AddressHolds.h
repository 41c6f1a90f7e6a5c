#pragma once
// Requests under way per client address, for a server behind a front: every connection then comes
// from the front, so the library's own per-address bound cannot tell readers apart.
#include <map>
#include <mutex>
#include <string>

namespace producer {

class AddressHolds {
 public:
  explicit AddressHolds(int most) : most_(most) {}

  // False when `address` holds `most` requests already; else counts one more.
  bool Hold(const std::string& address);
  void Release(const std::string& address);

 private:
  const int most_;
  std::mutex mutex_;
  std::map<std::string, int> held_;
};

}  // namespace producer
