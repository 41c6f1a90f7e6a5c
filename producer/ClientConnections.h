#pragma once
// Connections open per client (see ClientOf), for the bound on connections one client may hold.
// The front's connections are not counted here: they carry many readers.
#include <mutex>
#include <string>
#include <unordered_map>

#include "producer/AddressHolds.h"

namespace producer {

class ClientConnections {
 public:
  explicit ClientConnections(int most) : holds_(most) {}

  // False when `client` holds the most already: the connection is then not counted.
  bool Opened(const void* connection, const std::string& client);
  void Closed(const void* connection);

 private:
  AddressHolds holds_;
  std::mutex mutex_;
  std::unordered_map<const void*, std::string> clients_;
};

}  // namespace producer
