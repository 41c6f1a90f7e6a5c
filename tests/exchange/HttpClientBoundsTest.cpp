// The HTTP client's bounds in time: besides the stall bound, each kind of transfer has an overall
// bound counted from the moment the connection stands. Small bounds stand in for the minutes.
#include <gtest/gtest.h>

#include <string>

#include "exchange/HttpClient.h"
#include "exchange/HttpFailureText.h"
#include "tests/exchange/HttpClientFixture.h"
#include "tests/support/Ansi.h"

namespace {

using exchange::HttpError;
using exchange::TransferBounds;
using exchange_testing::Clock;
using exchange_testing::ErrorText;
using exchange_testing::HttpClientTest;
using exchange_testing::SecondsSince;
using testing_support::ansi;
using testsupport::LoopbackServer;
using namespace std::chrono_literals;

TEST(TransferBounds, AnUploadHasAMinuteAndAMinuteForEveryMiBAtMostTwenty) {
  const TransferBounds bounds;
  const struct {
    std::size_t bytes;
    std::chrono::milliseconds time;
  } cases[] = {
      {0, 1min}, {181, 60010ms}, {512 * 1024, 90s}, {1 << 20, 2min}, {std::size_t{19} << 20, 20min},
      {std::size_t{100} << 20, 20min},
  };
  for (const auto& c : cases) EXPECT_EQ(bounds.UploadTime(c.bytes), c.time) << c.bytes;
  EXPECT_EQ(bounds.smallAnswer, 1min);
  EXPECT_EQ(bounds.download, 10min);
  EXPECT_EQ(bounds.stall, 60s);
  EXPECT_EQ(bounds.downloadBytes, std::size_t{256} << 20);
  EXPECT_EQ(bounds.uploadReplyBytes, 64u * 1024);
}

// A bound in a message reads in the largest whole units it holds, cut down: the transfer did last
// longer than that. The send's bound grows by the millisecond with the body's size.
TEST(TransferBounds, ABoundReadsInWholeMinutesAndSeconds) {
  const std::pair<std::chrono::milliseconds, const char*> cases[] = {
      {600ms, "600 мс"}, {1s, "1 с"}, {1999ms, "1 с"}, {60s, "1 мин"}, {TransferBounds().UploadTime(181), "1 мин"},
      {90s, "1 мин 30 с"}, {20min, "20 мин"}, {0ms, "0 мс"},
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(exchange::DurationText(time), ansi(text)) << time.count();
}

struct OvertimeCase {
  const char* name;
  int kind;  // 0 the count, 1 the download, 2 the upload
};

class HttpClientOvertimeTest : public HttpClientTest, public ::testing::WithParamInterface<OvertimeCase> {};

// An answer that keeps trickling in never stalls, yet ends at the bound of its own kind; the
// other kinds' bounds are far away, so only the right one can end it.
TEST_P(HttpClientOvertimeTest, ATrickleEndsAtTheOverallBoundOfItsKind) {
  const int kind = GetParam().kind;
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    AnswerSlowly(response, 400, 10, 50ms, false);  // 20 s in all, a piece every 50 ms
  });
  TransferBounds bounds;
  bounds.stall = bounds.smallAnswer = bounds.download = bounds.uploadBase = bounds.uploadMost = 30s;
  bounds.uploadPerMiB = 0ms;
  (kind == 0 ? bounds.smallAnswer : kind == 1 ? bounds.download : bounds.uploadBase) = 600ms;
  client.SetBounds(bounds);
  const std::string url = server.Url("/includes/dictupdgz.php");

  const auto start = Clock::now();
  const std::string text = ErrorText<HttpError>([&] {
    if (kind == 0) client.Get(url, 64 * 1024);
    if (kind == 1) client.Get(url);
    if (kind == 2) client.Post(url, "text/plain", "x");
  });
  const double seconds = SecondsSince(start);

  EXPECT_NE(text.find(ansi("дольше 600 мс")), std::string::npos) << text;
  EXPECT_NE(text.find(url), std::string::npos) << text;
  EXPECT_GE(seconds, 0.55);
  EXPECT_LT(seconds, 10.0);
  EXPECT_FALSE(client.Busy());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HttpClientOvertimeTest,
                         ::testing::Values(OvertimeCase{"Count", 0}, OvertimeCase{"Download", 1},
                                           OvertimeCase{"Upload", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bound runs on across redirects: a chain of slow steps, each well inside it, ends all the
// same once the steps together take longer.
TEST_F(HttpClientTest, TheOverallBoundRunsOnAcrossRedirects) {
  LoopbackServer* self = nullptr;
  LoopbackServer& server = Serve([&](const httplib::Request& request, httplib::Response& response) {
    Pause(400ms);
    if (request.path == "/end") return AnswerSlowly(response, 1, 1, 0ms, true);
    response.status = 302;
    response.set_header("Location", self->Url(request.path == "/a" ? "/b" : "/end"));
  });
  self = &server;
  TransferBounds bounds;
  bounds.download = 900ms;
  client.SetBounds(bounds);

  const std::string text = ErrorText<HttpError>([&] { client.Get(server.Url("/a")); });
  EXPECT_NE(text.find(ansi("дольше 900 мс")), std::string::npos) << text;
}

}  // namespace
