/*
 * Remembers each counted connection's client, so that Closed can release the AddressHolds count
 * that Opened took. A refused connection is never recorded, so its Closed does nothing.
 */
#include "producer/ClientConnections.h"

namespace producer {

bool ClientConnections::Opened(const void* connection, const std::string& client) {
  if (!holds_.Hold(client)) return false;
  const std::lock_guard lock(mutex_);
  clients_[connection] = client;
  return true;
}

void ClientConnections::Closed(const void* connection) {
  std::string client;
  {
    const std::lock_guard lock(mutex_);
    const auto counted = clients_.find(connection);
    if (counted == clients_.end()) return;
    client = std::move(counted->second);
    clients_.erase(counted);
  }
  // Releasing after the map's lock is dropped means the two mutexes are never held together.
  holds_.Release(client);
}

}  // namespace producer
