#pragma once
// The HTTP client's tests: a client and real servers on 127.0.0.1 made for each test, and the
// helpers that read how a request ended.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "exchange/HttpClient.h"
#include "tests/support/LoopbackServer.h"

namespace exchange_testing {

using exchange::HttpClient;
using testsupport::LoopbackServer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline void AnswerText(httplib::Response& response, const std::string& text) { response.set_content(text, "text/html"); }

// What the message of the error thrown by request() says, or a failure when none is thrown.
template <typename Error, typename Request>
std::string ErrorText(Request request) {
  try {
    request();
  } catch (const Error& error) {
    return error.what();
  }
  ADD_FAILURE() << "no error thrown";
  return {};
}

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Bounds every test whose server would otherwise keep it waiting.
  void SetUp() override { client.SetStallTime(10s); }

  LoopbackServer& Serve(LoopbackServer::Answer answer) {
    servers_.push_back(std::make_unique<LoopbackServer>(std::move(answer)));
    return *servers_.back();
  }
  // Over TLS, with a certificate of the tests' own authority.
  LoopbackServer& ServeTls(LoopbackServer::Answer answer) {
    servers_.push_back(
        std::make_unique<LoopbackServer>(std::move(answer), testsupport::TestAuthority::Shared().Server()));
    return *servers_.back();
  }

  // For answers that hold back: waits, or returns false at once when the test ends.
  bool Pause(std::chrono::milliseconds time) { return servers_.front()->Pause(time); }

  // An answer that comes in pieces: pieces of pieceSize bytes with a pause after each, all under
  // one Content-Length when withLength, chunked otherwise.
  void AnswerSlowly(httplib::Response& response, int pieces, std::size_t pieceSize,
                    std::chrono::milliseconds pause, bool withLength) {
    auto provide = [this, pieces, pieceSize, pause](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= pieces * pieceSize) {
        sink.done();
        return true;
      }
      const std::string piece(pieceSize, static_cast<char>('a' + offset / pieceSize % 26));
      if (!sink.write(piece.data(), piece.size())) return false;
      return Pause(pause);
    };
    if (withLength)
      response.set_content_provider(pieces * pieceSize, "application/octet-stream",
                                    [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      return provide(offset, sink);
                                    });
    else
      response.set_chunked_content_provider("application/octet-stream", provide);
  }

 private:
  // Made before the client and so gone after it: the client's closing its kept connections lets
  // the servers stop at once.
  std::vector<std::unique_ptr<LoopbackServer>> servers_;

 protected:
  HttpClient client;
};

}  // namespace exchange_testing
