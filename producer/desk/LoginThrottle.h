#pragma once
// Slows down guessing: after 5 failed logins for a name, or from an address, within 15 minutes,
// each further try for that name or from that address waits at least 2 s, and twice as long for
// each further failure (at most 5 minutes). A name and an address are counted apart, so an attack
// on one name does not slow another editor down. Safe to use from several threads.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace producer::desk {

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFreeFailures = 5;
  static constexpr std::chrono::minutes kWindow{15};
  static constexpr std::chrono::milliseconds kFirstWait{2000};
  static constexpr std::chrono::milliseconds kLongestWait{5 * 60 * 1000};
  static constexpr std::size_t kSweepFrom = 10'000;

  explicit LoginThrottle(std::function<Clock::time_point()> now = Clock::now);

  // How long a try for this name from this address waits before its password is checked.
  std::chrono::milliseconds WaitBefore(const std::string& name, const std::string& address);
  void Failed(const std::string& name, const std::string& address);

 private:
  std::chrono::milliseconds WaitFor(std::deque<Clock::time_point>& failures, Clock::time_point at) const;

  std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  std::map<std::string, std::deque<Clock::time_point>> byName_;
  std::map<std::string, std::deque<Clock::time_point>> byAddress_;
};

}  // namespace producer::desk
