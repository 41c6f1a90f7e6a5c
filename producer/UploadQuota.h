#pragma once
// How many change sets, and how many bytes of them, the server takes a day: from one client (see
// ClientOf) and from all. A flood of uploads then fills neither the editors' list nor the disk.
// The day's total is not first come, first served: clients not seen on an earlier day share only
// half of it, one network of them (see NetworkOf) an eighth, so that addresses made up by the
// thousand cannot shut out the readers who sent before, nor other networks' new readers.
#include <cstddef>
#include <map>
#include <set>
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
  // A client that sent a set on an earlier day (as the database tells when the server starts).
  void Know(const std::string& address);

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
  // Of clients not known: all of them, and by network.
  Used newClients_;
  std::map<std::string, Used> byNetwork_;
  std::set<std::string> known_;
  static constexpr std::size_t kMostKnown = 200000;
};

}  // namespace producer
