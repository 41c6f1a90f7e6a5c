#pragma once
// How many change sets, and how many bytes of them, the server takes a day: from one client (see
// ClientOf) and from all. A flood of uploads then fills neither the editors' list nor the disk.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace producer {

struct QuotaBounds {
  int setsPerClient = 100;
  int sets = 10000;
  std::size_t bytesPerClient = std::size_t{64} << 20;
  std::size_t bytes = std::size_t{2} << 30;
};

class UploadQuota {
 public:
  explicit UploadQuota(QuotaBounds bounds) : bounds_(bounds) {}

  // Counts one set of `bytes` from `address` on `day` (any number that changes daily). Returns why
  // it is refused, or empty when it is taken.
  std::string Take(const std::string& address, long day, std::size_t bytes);
  // A set counted but not stored after all.
  void GiveBack(const std::string& address, std::size_t bytes);

 private:
  struct Used {
    int sets = 0;
    std::size_t bytes = 0;
  };
  const QuotaBounds bounds_;
  std::mutex mutex_;
  long day_ = -1;
  Used total_;
  std::map<std::string, Used> byClient_;
};

}  // namespace producer
