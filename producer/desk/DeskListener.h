#pragma once
// The desk's own listener (serve --desk ADDRESS:PORT, 127.0.0.1 unless told): the readers' server
// and the desk share the bounds (header bytes, deadlines, connections a address) but not a
// thread, a queue or a database attachment. A thread a connection, at most a few dozen: a login
// held back after failed tries waits in its own thread while other editors go on.
#include <memory>
#include <string>

#include "producer/ProducerServer.h"

namespace producer::desk {

class DeskSite;

struct DeskListenerOptions {
  std::string address = "127.0.0.1";
  int port = 8081;  // 0: any free port
  int maxConnections = 64;
  std::size_t maxFormBytes = std::size_t{4} * 1024 * 1024;
};

class DeskListener {
 public:
  // `bounds` gives the readers' server's deadlines, header bytes and connections a address; its
  // trusted front, when set, is the only peer whose X-Real-IP and X-Forwarded-Proto count.
  DeskListener(DeskSite& site, DeskListenerOptions options, const ServerOptions& bounds);
  ~DeskListener();
  DeskListener(const DeskListener&) = delete;
  DeskListener& operator=(const DeskListener&) = delete;

  // Binds and starts serving on threads of its own; returns the port. Throws std::runtime_error.
  int Start();
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// "ADDRESS:PORT" or "PORT"; throws std::invalid_argument.
DeskListenerOptions DeskAddress(const std::string& text);

}  // namespace producer::desk
