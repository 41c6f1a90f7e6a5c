#pragma once
// The producer's web server: the update count and download, the upload of readers' changes, and
// the two pages the handbook opens. It stands on the open internet: connections are served by a
// few event-driven threads (idle and slow clients hold no thread), every request has a deadline
// as a whole, headers, bodies, connections and uploads a day have bounds, and the database is
// used from threads of their own: one stores uploads, the other builds and refreshes updates, and
// a reader whose document is kept never waits for either.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace producer {

struct ServerOptions {
  std::string address = "127.0.0.1";
  int port = 8080;  // 0: any free port (see ProducerServer::Bind)
  int threads = 4;  // threads that serve connections
  // A change document larger than this is refused, whether its length is declared or not.
  std::size_t maxUploadBytes = std::size_t{16} * 1024 * 1024;
  // The upload bodies held at once, all together (parsed, they stay until stored): beyond it an
  // upload gets 503 with Retry-After.
  std::size_t maxBufferedBytes = std::size_t{96} * 1024 * 1024;
  // Once a body has begun, each window of this length must bring this many bytes a second, or the
  // connection is dropped: a body trickled in keeps its memory for no one.
  int minBodyBytesPerSecond = 2048;
  std::chrono::seconds bodyRateWindow{10};
  // A client that sends or takes nothing for this long is dropped.
  std::chrono::seconds readTimeout{10};
  // Whole-request deadlines: the request line and headers; an upload's body; a reply's sending;
  // a kept-alive connection's wait for the next request.
  std::chrono::seconds headerTime{10};
  std::chrono::seconds bodyTime{120};
  std::chrono::seconds sendTime{600};
  std::chrono::seconds idleTime{5};
  // A reader waits 60 s for its upload's reply once the body is sent, then gives up and sends the
  // set again later: an upload whose storing has not begun this long after its body is dropped.
  std::chrono::seconds uploadAnswerTime{45};
  // The request line and headers of one request in bytes, and its header lines.
  std::size_t maxHeaderBytes = 32 * 1024;
  int maxHeaderLines = 64;
  int maxConnections = 1000;
  int maxConnectionsPerAddress = 64;
  int listenBacklog = 1024;
  // Change sets, and their bytes, taken a day from one address (an IPv6 /64) and from all.
  int changeSetsPerAddressPerDay = 100;
  int changeSetsPerDay = 10000;
  std::size_t uploadBytesPerAddressPerDay = std::size_t{64} * 1024 * 1024;
  std::size_t uploadBytesPerDay = std::size_t{2} * 1024 * 1024 * 1024;
  // Update documents being built at once for requests whose document is not kept (two at most
  // for one client); beyond that 503 with Retry-After.
  int maxPendingBuilds = 32;
  // The bytes of update documents kept.
  std::size_t cacheBytes = std::size_t{64} * 1024 * 1024;
  // The address of a front (a TLS proxy) whose X-Real-IP header names the client; empty: none.
  std::string trustedFront;
  // How long the publications learned are trusted before the database is asked again whether
  // something new was published: what an editor publishes reaches readers this much later at most.
  std::chrono::milliseconds publicationCheck{1000};
  // One line a request; none when empty.
  std::function<void(const std::string&)> log;
};

class ProducerServer {
 public:
  // Opens (or makes) the database `databaseName`; throws DatabaseError.
  ProducerServer(const std::string& databaseName, ServerOptions options);
  ~ProducerServer();
  ProducerServer(const ProducerServer&) = delete;
  ProducerServer& operator=(const ProducerServer&) = delete;

  // Binds the address and port; returns the port (the chosen one for port 0). Throws
  // std::runtime_error when it cannot.
  int Bind();
  // Serves until Stop(); call after Bind().
  void Listen();
  // From any thread, also before Listen(): Listen() then returns at once. An upload whose changes
  // are being stored is abandoned and rolled back; one not yet stored is dropped.
  void Stop();
  bool IsRunning() const;
  // After Listen() returned: a change set was still being rolled back (a large one takes seconds).
  // Its transaction is never committed; a process that ends now leaves it to the database, which
  // treats a transaction whose process ended as rolled back.
  bool StoppedWhileRollingBack() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace producer
