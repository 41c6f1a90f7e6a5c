#pragma once
// Whole-request deadlines for the server's connections. The HTTP library only drops a client that
// sends nothing for a while; one that trickles a byte now and then would keep its connection for
// ever. Each connection here has a time by which its current phase must be over (headers, body,
// an idle wait for the next request); a thread of its own shuts down the socket of one that
// overruns, and the library then closes it as a client that went away.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace producer {

class ConnectionDeadlines {
 public:
  using Clock = std::chrono::steady_clock;

  // Above `crowd` connections open, each newly opened one cuts the one that has waited longest in
  // its current phase (0: never), so that slow and idle clients cannot hold every slot.
  explicit ConnectionDeadlines(std::size_t crowd = 0);
  ~ConnectionDeadlines();
  ConnectionDeadlines(const ConnectionDeadlines&) = delete;
  ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

  // `connection` names it until Closed(); `socket` is shut down when `deadline` passes.
  void Opened(const void* connection, int socket, Clock::time_point deadline);
  // A new deadline; the connection made progress (a new phase begins).
  void Extend(const void* connection, Clock::time_point deadline);
  // Progress without a new deadline: the connection waits on the server, not on its client.
  void Progressed(const void* connection);
  // Called before the library closes the socket, so that a number reused is never shut down.
  void Closed(const void* connection);

  // True when the connection's deadline has passed (or it was cut, or is not known).
  bool Passed(const void* connection) const;

  // How many connections were cut so far.
  std::size_t Cut() const;

 private:
  void Watch();

  struct Entry {
    int socket;
    Clock::time_point deadline;
    Clock::time_point phaseStart;
    bool cut = false;
  };
  void CutLongestWaiting();
  const std::size_t crowd_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::unordered_map<const void*, Entry> entries_;
  std::size_t cut_ = 0;
  std::size_t cutOpen_ = 0;  // cut, not yet closed
  bool ending_ = false;
  std::thread watcher_;
};

}  // namespace producer
