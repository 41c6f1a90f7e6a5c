/*
 * Keeps a deadline and a phase start for each connection under one mutex. The watcher thread wakes
 * every 250 ms, or on destruction, and shuts down the socket of any connection whose deadline has
 * passed, marking it cut. Opened may also cut the connection that has waited longest once more
 * than `crowd` uncut connections are open. Closed removes the entry, so a socket number reused
 * later is never shut down.
 */
#include "producer/ConnectionDeadlines.h"

#include <sys/socket.h>

namespace producer {

// watcher_ is the last member declared, so the thread starts only after the mutex, the map and the
// counters are built.
ConnectionDeadlines::ConnectionDeadlines(std::size_t crowd) : crowd_(crowd), watcher_([this] { Watch(); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  watcher_.join();
}

void ConnectionDeadlines::Opened(const void* connection, int socket, Clock::time_point deadline) {
  const std::lock_guard lock(mutex_);
  entries_[connection] = {socket, deadline, Clock::now()};
  // size − cutOpen_ counts the open connections not yet cut. Example: with crowd 100, the 101st
  // uncut connection makes this cut one.
  if (crowd_ > 0 && entries_.size() - cutOpen_ > crowd_) CutLongestWaiting();
}

void ConnectionDeadlines::CutLongestWaiting() {
  Entry* longest = nullptr;
  for (auto& [connection, entry] : entries_) {
    if (!entry.cut && (!longest || entry.phaseStart < longest->phaseStart)) longest = &entry;
  }
  // Nothing is cut if every open connection is cut already.
  if (!longest) return;
  shutdown(longest->socket, SHUT_RDWR);
  longest->cut = true;
  ++cut_;
  ++cutOpen_;
}

void ConnectionDeadlines::Progressed(const void* connection) {
  const std::lock_guard lock(mutex_);
  if (const auto entry = entries_.find(connection); entry != entries_.end()) entry->second.phaseStart = Clock::now();
}

void ConnectionDeadlines::Extend(const void* connection, Clock::time_point deadline) {
  const std::lock_guard lock(mutex_);
  if (const auto entry = entries_.find(connection); entry != entries_.end()) {
    entry->second.deadline = deadline;
    entry->second.phaseStart = Clock::now();
  }
}

void ConnectionDeadlines::Closed(const void* connection) {
  const std::lock_guard lock(mutex_);
  const auto entry = entries_.find(connection);
  if (entry == entries_.end()) return;
  // Keeps cutOpen_ equal to the number of entries that are cut but still open.
  if (entry->second.cut) --cutOpen_;
  entries_.erase(entry);
}

bool ConnectionDeadlines::Passed(const void* connection) const {
  const std::lock_guard lock(mutex_);
  const auto entry = entries_.find(connection);
  // A connection that is not known counts as passed.
  return entry == entries_.end() || entry->second.cut || entry->second.deadline <= Clock::now();
}

std::size_t ConnectionDeadlines::Cut() const {
  const std::lock_guard lock(mutex_);
  return cut_;
}

void ConnectionDeadlines::Watch() {
  std::unique_lock lock(mutex_);
  while (!ending_) {
    const auto now = Clock::now();
    for (auto& [connection, entry] : entries_) {
      if (entry.cut || entry.deadline > now) continue;
      // The socket stays open (the library closes it), so its number cannot be another's yet.
      shutdown(entry.socket, SHUT_RDWR);
      entry.cut = true;
      ++cut_;
      ++cutOpen_;
    }
    // The wait releases the lock, so the other methods can run in between. A deadline is noticed
    // about 250 ms late at most, and the destructor's notify ends the wait at once.
    wake_.wait_for(lock, std::chrono::milliseconds(250));
  }
}

}  // namespace producer
