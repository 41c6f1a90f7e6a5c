/*
 * Plain blocking sockets for tests that must control every byte: the constructor binds to a chosen
 * local address and then connects to the server's loopback port, Send writes all bytes or reports
 * failure, and ReadAll polls and reads until the peer closes or the time runs out. A failed bind
 * or connect leaves socket_ at -1, which Send and ReadAll then treat as a closed connection.
 */
#include "tests/producer/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace producer_testing {

RawClient::RawClient(int port, const char* from) {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Binding before connecting makes the server see `from` as the peer's address.
  if (bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    close(socket_);
    socket_ = -1;
  }
}

RawClient::~RawClient() {
  if (socket_ >= 0) close(socket_);
}

bool RawClient::Send(std::string_view bytes) {
  if (socket_ < 0) return false;
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE.
    const ssize_t sent = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    // send may write only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::string RawClient::ReadAll(std::chrono::milliseconds patience) {
  std::string got;
  if (socket_ < 0) closed_ = true;
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!closed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{socket_, POLLIN, 0};
    // A timeout or poll error ends the wait without marking the connection closed.
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[65536];
    const ssize_t count = recv(socket_, buffer, sizeof buffer, 0);
    // recv returns 0 on an orderly close and a negative value on error; both count as closed, and
    // closed_ never goes back to false.
    if (count <= 0) {
      closed_ = true;
    } else {
      got.append(buffer, static_cast<std::size_t>(count));
    }
  }
  return got;
}

bool RawClient::ClosedWithin(std::chrono::milliseconds patience) {
  // What arrives is thrown away; only whether the peer closed within the time matters.
  ReadAll(patience);
  return closed_;
}

}  // namespace producer_testing
