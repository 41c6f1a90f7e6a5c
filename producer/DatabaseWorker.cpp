/*
 * Runs database jobs one at a time on its own thread, using a connection opened in the
 * constructor. Post queues a job, or calls its unavailable at once after Stop. Stop hands every
 * queued job to unavailable and waits for the running one. A DatabaseError marks the connection
 * broken, and Connected reopens it before the next job.
 */
#include "producer/DatabaseWorker.h"

#include "producer/ProducerDatabase.h"
#include "store/DatabaseError.h"

namespace producer {

DatabaseWorker::DatabaseWorker(std::string name) : name_(std::move(name)) {
  OpenProducerDatabase(database_, name_);
  thread_ = std::thread([this] { Work(); });
}

DatabaseWorker::~DatabaseWorker() {
  Stop();
  thread_.join();
}

void DatabaseWorker::Post(DatabaseJob job) {
  {
    const std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  // unavailable is called after the lock is released, so a callback that posts again does not
  // deadlock.
  job.unavailable();
}

void DatabaseWorker::Stop() { Stop(std::chrono::milliseconds::max()); }

bool DatabaseWorker::Stop(std::chrono::milliseconds patience) {
  std::deque<DatabaseJob> dropped;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    stoppingSoon_ = true;
    dropped.swap(jobs_);
  }
  wake_.notify_all();
  for (DatabaseJob& job : dropped) job.unavailable();
  std::unique_lock lock(mutex_);
  // The largest patience means waiting without any time bound.
  if (patience == std::chrono::milliseconds::max()) {
    wake_.wait(lock, [this] { return !busy_; });
    return true;
  }
  // Returns false when the running job is still busy after `patience`.
  return wake_.wait_for(lock, patience, [this] { return !busy_; });
}

bool DatabaseWorker::Connected() {
  if (!broken_) return true;
  database_.Close();
  try {
    database_.Open(name_);
    broken_ = false;
  } catch (const store::DatabaseError&) {
    // Still away; the next job asks again.
  }
  return !broken_;
}

void DatabaseWorker::Work() {
  for (;;) {
    DatabaseJob job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stop empties the queue, so once stopping, the thread ends.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
    }
    try {
      if (!Connected()) throw store::DatabaseError("the database cannot be reached");
      job.run(database_);
    } catch (const store::DatabaseError&) {
      // Only a DatabaseError marks the connection broken. Other exceptions leave it as it is.
      broken_ = true;
      job.unavailable();
    } catch (...) {
      job.unavailable();
    }
    const std::lock_guard lock(mutex_);
    busy_ = false;
    // Wakes a Stop that is waiting for busy_ to clear.
    wake_.notify_all();
  }
}

}  // namespace producer
