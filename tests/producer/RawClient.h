#pragma once
// A bare TCP client for sending what no HTTP library would: a request cut anywhere, a byte at a
// time, a flood of header lines; and from another loopback address than 127.0.0.1.
#include <chrono>
#include <string>
#include <string_view>

namespace producer_testing {

class RawClient {
 public:
  // Connects to 127.0.0.1:`port` from `from`; Connected() tells whether that worked.
  explicit RawClient(int port, const char* from = "127.0.0.1");
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return socket_ >= 0; }
  // False once the server has closed the connection (or it broke).
  bool Send(std::string_view bytes);
  // What arrives until the server closes the connection or `patience` passes; Closed() tells which.
  std::string ReadAll(std::chrono::milliseconds patience);
  bool Closed() const { return closed_; }
  // Waits up to `patience` for the server to close the connection, discarding what it sends.
  bool ClosedWithin(std::chrono::milliseconds patience);

 private:
  int socket_ = -1;
  bool closed_ = false;
};

}  // namespace producer_testing
