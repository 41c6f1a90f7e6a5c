#pragma once
// The one HTTP client of the run (the main window's producerClient): one libcurl handle with the standing
// headers, a connect time-out, cookies kept in memory and the proxy found at start-up. libcurl is
// loaded at the first request (CurlLibrary); where it cannot be, each request fails with HttpError. A request
// blocks its caller but runs on Qt's event loop, so windows keep repainting; one at a time.
// Replies come as common web servers send them: a gzip Content-Encoding is decoded, redirects to
// the same host are followed (see RedirectPolicy), https is verified against the system's
// authorities or the file named by KORVAND_CA_FILE. Every body is bounded while it arrives, and
// every transfer in time.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "exchange/HttpError.h"
#include "exchange/UpdateBody.h"

namespace exchange {

// The bounds of a transfer. The overall times count from the moment the connection stands (the
// connect time-out covers the time before) and run on across the redirects of one request.
struct TransferBounds {
  std::chrono::milliseconds stall{60000};        // nothing received (or sent) for this long
  std::chrono::milliseconds smallAnswer{60000};  // a bounded Get: the update count
  std::chrono::milliseconds download{600000};    // an unbounded Get: the update
  std::chrono::milliseconds uploadBase{60000};   // a Post: this, and uploadPerMiB for every MiB
  std::chrono::milliseconds uploadPerMiB{60000};
  std::chrono::milliseconds uploadMost{1200000};
  std::size_t downloadBytes = kMaxUpdateDocumentBytes;  // the bound the unpacking keeps to
  std::size_t uploadReplyBytes = 64 * 1024;

  std::chrono::milliseconds UploadTime(std::size_t bodyBytes) const;
};

class HttpClient {
 public:
  // Body bytes received so far and the announced length, -1 when the server sends none. Called on
  // every piece of the body; it may call Cancel, and an exception it throws ends the request and
  // comes out of Get or Post.
  using Progress = std::function<void(std::int64_t received, std::int64_t total)>;

  static constexpr std::chrono::milliseconds ConnectTimeout{100000};

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // An empty server or a port <= 0 means a direct connection.
  void SetProxy(const std::string& server, int port);
  // An extra request header kept for every later request; setting it again replaces its value.
  void SetHeader(const std::string& name, const std::string& value);
  // A connected transfer that receives nothing for this long fails.
  void SetStallTime(std::chrono::milliseconds stallTime);
  void SetBounds(const TransferBounds& bounds);
  const TransferBounds& Bounds() const;
  void SetProgress(Progress progress);

  // The body with its Content-Encoding taken off, at most Bounds().downloadBytes. Throws HttpError
  // on a status >= 400, a 3xx not followed, a coding other than gzip or identity, or any failure
  // of the transfer; HttpCancelled after Cancel; HttpError when a request is running.
  std::string Get(const std::string& url);
  // The same, failing with HttpError as soon as the body grows beyond `maxBodyBytes`: for answers
  // that are small by nature (the count), so a server gone wrong cannot fill the memory; bounded
  // in time by Bounds().smallAnswer.
  std::string Get(const std::string& url, std::size_t maxBodyBytes);
  // The reply, at most Bounds().uploadReplyBytes, within Bounds().UploadTime of the body's size.
  // A 307 or 308 sends the same body again; 301, 302 and 303 fail.
  std::string Post(const std::string& url, const std::string& contentType, const std::string& body);

  // Ends the running request, if any; its Get or Post throws HttpCancelled. Called from outside
  // the request's own callbacks, the client is free again at once (Busy is false), even while the
  // cancelled call is still waiting further down the stack.
  void Cancel();
  bool Busy() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace exchange
