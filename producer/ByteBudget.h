#pragma once
// Bytes shared by all connections, such as the request bodies held in memory at once: taken as
// they arrive, given back when the request ends.
#include <atomic>
#include <cstddef>

namespace producer {

class ByteBudget {
 public:
  explicit ByteBudget(std::size_t bound) : bound_(bound) {}

  // False (nothing taken) when `bytes` more would pass the bound.
  bool Take(std::size_t bytes) {
    std::size_t used = used_.load();
    do {
      if (used + bytes > bound_) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes));
    return true;
  }
  void Give(std::size_t bytes) { used_ -= bytes; }
  std::size_t Used() const { return used_; }
  std::size_t Bound() const { return bound_; }

 private:
  const std::size_t bound_;
  std::atomic<std::size_t> used_{0};
};

}  // namespace producer
