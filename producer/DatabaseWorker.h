#pragma once
// The server's one database connection, used by a thread of its own, so that no thread that
// answers clients ever waits on the database. Jobs run one at a time in the order posted. A job
// that fails with a database error marks the connection broken; the next job first connects
// again, so a restarted database server is found again without restarting the server.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "store/Database.h"

namespace producer {

struct DatabaseJob {
  std::function<void(store::Database&)> run;
  // Instead of `run` (or after it threw a database error): the database cannot be reached, or the
  // server is stopping before the job started.
  std::function<void()> unavailable;
};

class DatabaseWorker {
 public:
  // Opens (or makes) the database `name`; throws DatabaseError.
  explicit DatabaseWorker(std::string name);
  ~DatabaseWorker();
  DatabaseWorker(const DatabaseWorker&) = delete;
  DatabaseWorker& operator=(const DatabaseWorker&) = delete;

  void Post(DatabaseJob job);
  // Waits for the job under way; the others are told `unavailable`, and so are later posts.
  void Stop();
  // The same, waiting at most `patience`; false when a job is still under way then.
  bool Stop(std::chrono::milliseconds patience);
  // True once Stop() was called: a long job asks, to give up early.
  bool Stopping() const { return stoppingSoon_; }

 private:
  void Work();
  bool Connected();

  const std::string name_;
  store::Database database_;
  bool broken_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<DatabaseJob> jobs_;
  bool stopping_ = false;
  std::atomic<bool> stoppingSoon_{false};
  bool busy_ = false;
  std::thread thread_;
};

}  // namespace producer
