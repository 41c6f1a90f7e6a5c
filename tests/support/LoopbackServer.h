#pragma once
// A real HTTP server on 127.0.0.1 with an ephemeral port, serving from its own threads, for tests
// of the exchange: it records every request as it arrived and answers as the test says, over
// plain HTTP or TLS. It answers like common web servers: the test's answer may compress, redirect
// or hold back (Pause).
#include <httplib.h>

#include <memory>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestAuthority.h"

namespace testsupport {

struct RecordedRequest {
  std::string method;
  std::string target;  // as on the request line: path and query, or the absolute address to a proxy
  httplib::Headers headers;
  std::string body;

  std::string Header(const std::string& name) const;
  std::size_t HeaderCount(const std::string& name) const;
};

class LoopbackServer {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Every request (GET or POST, any target) is recorded, then answered by answer.
  explicit LoopbackServer(Answer answer);
  // The same over TLS with the given certificate.
  LoopbackServer(Answer answer, const TlsIdentity& tls);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  // http://127.0.0.1:<port> (https for TLS) followed by path.
  std::string Url(const std::string& path) const;
  std::vector<RecordedRequest> Requests() const;

  // For answers that hold back: waits for the given time and returns true, or returns false at
  // once when the server is being stopped.
  bool Pause(std::chrono::milliseconds time);

 private:
  void Handle(const httplib::Request& request, const std::string& body, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_ = "http";
  Answer answer_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::atomic<bool> listenEnded_ = false;
  std::vector<RecordedRequest> requests_;
};

// A port on 127.0.0.1 that nobody listens on (bound and released again).
int UnusedLoopbackPort();

// The answer `text` gzip-compressed with "Content-Encoding: gzip", `layers` times over. (The
// library itself also compresses a text/* answer once when the request accepts gzip.)
void AnswerCompressed(httplib::Response& response, const std::string& text, int layers = 1);
// A redirect with `status` to `location`.
void AnswerRedirect(httplib::Response& response, int status, const std::string& location);

}  // namespace testsupport
