#pragma once
// How many change sets the server takes a day: from one address and from all together. A flood of
// uploads then fills neither the editors' list nor the disk.
#include <map>
#include <mutex>
#include <string>

namespace producer {

class UploadQuota {
 public:
  UploadQuota(int perAddress, int total) : perAddress_(perAddress), total_(total) {}

  // Counts one set from `address` on `day` (any number that changes daily). Returns why it is
  // refused, or empty when it is taken.
  std::string Take(const std::string& address, long day);
  // A set counted but not stored after all.
  void GiveBack(const std::string& address);

 private:
  const int perAddress_;
  const int total_;
  std::mutex mutex_;
  long day_ = -1;
  int taken_ = 0;
  std::map<std::string, int> byAddress_;
};

}  // namespace producer
