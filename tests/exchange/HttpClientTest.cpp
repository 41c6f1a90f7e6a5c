// The HTTP client against a real server on 127.0.0.1: what goes over the wire, what comes back,
// and how each way a request can go wrong ends.
#include "exchange/HttpClient.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

#include "tests/exchange/HttpClientFixture.h"
#include "tests/support/Ansi.h"
#include "tests/support/Gzip.h"
#include "tests/support/LoopbackServer.h"

namespace {

using exchange::HttpCancelled;
using exchange::HttpClient;
using exchange::HttpError;
using exchange_testing::AnswerText;
using exchange_testing::Clock;
using exchange_testing::ErrorText;
using exchange_testing::HttpClientTest;
using exchange_testing::SecondsSince;
using testsupport::LoopbackServer;
using namespace std::chrono_literals;

// The handler gives every request the same fixed body, and the server's log keeps method, target
// and headers. On a fresh client this checks that the standing Accept and User-Agent go out once
// each, and that no Accept-Encoding or Cookie is sent.
TEST_F(HttpClientTest, GetSendsTheStandingHeadersAndReturnsTheBody) {
  LoopbackServer& server = Serve([](const httplib::Request&, httplib::Response& response) { AnswerText(response, "<p>ok</p>"); });

  // The query string, ampersands included, must reach the server unchanged; the target check below
  // compares it character for character.
  EXPECT_EQ(client.Get(server.Url("/count.php?from=2004-01-02&n=7")), "<p>ok</p>");

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/count.php?from=2004-01-02&n=7");
  // A count of exactly 1 rules out the client's own Accept going out next to a second one.
  EXPECT_EQ(requests[0].HeaderCount("Accept"), 1u);
  EXPECT_EQ(requests[0].Header("Accept"), "text/html, */*");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  // Accept-Encoding is sent only after SetHeader puts it on the client, as the gzip test below
  // shows.
  EXPECT_EQ(requests[0].HeaderCount("Accept-Encoding"), 0u);
  EXPECT_EQ(requests[0].HeaderCount("Cookie"), 0u);
}

// The POST carries a multipart body with binary content. The server must see the exact bytes, the
// exact length and the given content type, and a later GET must carry nothing left over from it.
TEST_F(HttpClientTest, PostDeliversTheBodyByteForByteWithItsContentType) {
  LoopbackServer& server = Serve([](const httplib::Request&, httplib::Response& response) { AnswerText(response, "thanks"); });
  const std::string contentType = "multipart/form-data; boundary=----KorvandBoundary";
  std::string every;
  // Holds the 256 byte values 0 to 255 once each, so any byte the transfer mangles or drops shows
  // up.
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  std::string body = "------KorvandBoundary\r\nContent-Disposition: form-data; name=\"file\"; filename=\"changes.xml\"\r\n"
                     "Content-Type: text/xml\r\n\r\n";
  // 400 copies make 102400 payload bytes, plus the multipart framing around them.
  for (int i = 0; i < 400; ++i) body += every;  // larger than one write, every byte value, NULs included
  body += "\r\n------KorvandBoundary--\r\n";

  EXPECT_EQ(client.Post(server.Url("/send.php"), contentType, body), "thanks");

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/send.php");
  EXPECT_EQ(requests[0].Header("Content-Type"), contentType);
  // Content-Length must match the byte count exactly, so a body cut short at its first NUL would
  // fail here.
  EXPECT_EQ(requests[0].Header("Content-Length"), std::to_string(body.size()));
  // No Expect header, so the body goes out with the request and no wait for an interim answer.
  EXPECT_EQ(requests[0].HeaderCount("Expect"), 0u);
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  // EXPECT_TRUE on == keeps gtest from printing two 100 KB binary strings on a mismatch; only the
  // two sizes are reported.
  EXPECT_TRUE(requests[0].body == body) << "the body arrived changed, " << requests[0].body.size() << " of "
                                        << body.size() << " bytes";

  // The next GET is a plain GET again: no body, no content type left over from the POST.
  client.Get(server.Url("/after"));
  // The log is fetched again because the first copy was taken before the GET.
  requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].HeaderCount("Content-Type"), 0u);
  EXPECT_TRUE(requests[1].body.empty());
}

// Only /login sets the cookie. The first request must carry none, and both later ones, a POST and
// a GET, must send it back.
TEST_F(HttpClientTest, CookieSetByOneAnswerGoesBackWithTheNextRequest) {
  LoopbackServer& server = Serve([](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/login") response.set_header("Set-Cookie", "session=abc123; Path=/");
    AnswerText(response, "ok");
  });

  client.Get(server.Url("/login"));
  client.Post(server.Url("/send.php"), "text/plain", "x");
  client.Get(server.Url("/count.php"));

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].HeaderCount("Cookie"), 0u);
  // Only name=value comes back; the Path attribute from Set-Cookie is not echoed.
  EXPECT_EQ(requests[1].Header("Cookie"), "session=abc123");
  EXPECT_EQ(requests[2].Header("Cookie"), "session=abc123");
}

// The header's value stays as the download set it; a gzip coding that the server puts on its
// answer in return is taken off, whatever the answer is.
TEST_F(HttpClientTest, AcceptEncodingStaysOnceSetAndTheGzipCodingIsTakenOff) {
  // 2000 'A's plus the 9-byte tag make 2009 bytes. The text is highly repetitive, so the gzip form
  // is much smaller and a missing decode shows as a size mismatch.
  const std::string document = std::string(2000, 'A') + "<update/>";
  const std::string packed = testing_support::Gzip(document);
  // The handler marks every answer as gzip, whatever the request asked for, so both GETs below
  // must be decoded.
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", "gzip");
    response.set_content(packed, "application/octet-stream");
  });

  client.SetHeader("Accept-Encoding", "compress; q=.5, gzip");
  const std::string first = client.Get(server.Url("/update.php"));
  const std::string second = client.Get(server.Url("/count.php"));

  // On failure the two sizes are printed instead of the long bodies.
  EXPECT_TRUE(first == document) << first.size() << " bytes instead of " << document.size();
  EXPECT_TRUE(second == document);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Both requests carry the header, so it stays for every later request and does not apply to the
  // next one only.
  for (const auto& request : requests) {
    EXPECT_EQ(request.HeaderCount("Accept-Encoding"), 1u);
    EXPECT_EQ(request.Header("Accept-Encoding"), "compress; q=.5, gzip");
  }

  // Setting it again replaces the value rather than adding a second header.
  client.SetHeader("Accept-Encoding", "gzip");
  client.Get(server.Url("/again"));
  requests = server.Requests();
  // back() is the third request, the one made after the second SetHeader.
  EXPECT_EQ(requests.back().HeaderCount("Accept-Encoding"), 1u);
  EXPECT_EQ(requests.back().Header("Accept-Encoding"), "gzip");
}

// One error case: the status the server sends and the reason phrase the error text must contain
// next to it.
struct ErrorStatus {
  int status;
  const char* reason;
};

// The fixture runs once for each ErrorStatus.
class HttpClientStatusTest : public HttpClientTest, public ::testing::WithParamInterface<ErrorStatus> {};

// Each status is tried with GET and then with POST. Both must raise HttpError whose text holds the
// full URL, query included, and the status followed by its reason.
TEST_P(HttpClientStatusTest, ErrorStatusRaisesNamingTheAddressAndTheStatus) {
  const ErrorStatus expected = GetParam();
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    response.status = expected.status;
    AnswerText(response, "<h1>error page</h1>");
  });
  const std::string url = server.Url("/update.php?key=1");

  for (bool post : {false, true}) {
    const std::string text = ErrorText<HttpError>([&] {
      if (post)
        client.Post(url, "text/plain", "x");
      else
        client.Get(url);
    });
    EXPECT_NE(text.find(url), std::string::npos) << text;
    // For the first case this looks for "404 Not Found".
    EXPECT_NE(text.find(std::to_string(expected.status) + " " + expected.reason), std::string::npos) << text;
  }
}

// Two client errors and one server error.
INSTANTIATE_TEST_SUITE_P(Statuses, HttpClientStatusTest,
                         ::testing::Values(ErrorStatus{404, "Not Found"}, ErrorStatus{500, "Internal Server Error"},
                                           ErrorStatus{400, "Bad Request"}));

TEST_F(HttpClientTest, RefusedConnectionRaisesNamingTheAddress) {
  // The port comes from UnusedLoopbackPort, so the connect attempt is expected to be refused.
  const std::string url = "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/count.php";

  const std::string text = ErrorText<HttpError>([&] { client.Get(url); });

  EXPECT_NE(text.find(url), std::string::npos) << text;
  // The text must say the failure happened at connecting.
  EXPECT_NE(text.find("connect"), std::string::npos) << text;
}

// The server goes away after part of the body: with a length announced, or in chunks without the
// last one. The request fails at once (not after the stall time) and the client stays usable.
TEST_F(HttpClientTest, ConnectionClosedInTheMiddleOfTheBodyRaises) {
  // Two passes on separate servers: a 1000-byte answer announced by length, and a chunked one
  // whose last chunk never comes.
  for (bool withLength : {true, false}) {
    SCOPED_TRACE(withLength ? "with length" : "chunked");
    // The handler captures cut by reference, so clearing it below turns the same server into one
    // that answers whole.
    bool cut = true;
    LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
      if (!cut) return AnswerText(response, "whole");
      auto provide = [](std::size_t offset, httplib::DataSink& sink) {
        // The first call, at offset 0, writes 500 bytes. The next call sees offset 500 and ends
        // the answer.
        if (offset > 0) return false;  // closes the connection
        const std::string half(500, 'h');
        return sink.write(half.data(), half.size());
      };
      // With a length, 1000 bytes are promised and only 500 arrive; chunked, the terminating chunk
      // is missing.
      if (withLength)
        response.set_content_provider(1000, "application/octet-stream",
                                      [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                        return provide(offset, sink);
                                      });
      else
        response.set_chunked_content_provider("application/octet-stream", provide);
    });
    const std::string url = server.Url("/update.php");

    const auto start = Clock::now();
    const std::string text = ErrorText<HttpError>([&] { client.Get(url); });
    EXPECT_NE(text.find(url), std::string::npos) << text;
    // The text must not contain this phrase, so a broken connection is not reported with the stall
    // wording.
    EXPECT_EQ(text.find(testing_support::ansi("перестал отвечать")), std::string::npos) << text;
    // Under 5 s shows the error came from the closed connection and not from a timeout.
    EXPECT_LT(SecondsSince(start), 5.0);
    cut = false;
    // The same client then completes a normal request against the same server.
    EXPECT_EQ(client.Get(url), "whole");
  }
}

// A bounded request takes an answer of exactly the bound and fails on one byte more, however
// the answer comes; the next request has no bound left over.
TEST_F(HttpClientTest, ABoundedGetFailsAsSoonAsTheBodyOutgrowsTheBound) {
  // Captured by reference, so each case below reshapes the answer of the one running server.
  std::size_t size = 0;
  bool chunked = false;
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    // Chunked: size/100 pieces of 100 bytes with no pause and no length announced, so the client
    // learns the size only while reading.
    if (chunked)
      AnswerSlowly(response, static_cast<int>(size / 100), 100, 0ms, false);
    else
      AnswerText(response, std::string(size, 'z'));
  });
  const std::string url = server.Url("/count.php");
  // 1000 fits the bound exactly; 1001 is one byte over; 1000 chunked fits; 100000 chunked is 1000
  // pieces and must fail.
  const struct {
    std::size_t size;
    bool chunked;
    bool taken;
  } cases[] = {{1000, false, true}, {1001, false, false}, {1000, true, true}, {100000, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (c.chunked ? " chunked" : ""));
    size = c.size;
    chunked = c.chunked;
    if (c.taken) {
      // The second argument of Get is the bound in bytes.
      EXPECT_EQ(client.Get(url, 1000).size(), c.size);
    } else {
      const std::string text = ErrorText<HttpError>([&] { client.Get(url, 1000); });
      // The message must name the 1000-byte bound.
      EXPECT_NE(text.find(testing_support::ansi("длиннее 1000 байт")), std::string::npos) << text;
    }
    // An unbounded Get after each case returns the full size, 100000 in the last case, so a bound
    // never carries over.
    EXPECT_EQ(client.Get(url).size(), c.size);
  }
}

// One stall case: its test-name suffix and how many pieces arrive before the server goes quiet.
struct StallCase {
  const char* name;
  int piecesBeforeStall;  // 0: not even the status line comes
};

class HttpClientStallTest : public HttpClientTest, public ::testing::WithParamInterface<StallCase> {};

// With a 1 s stall time, the request must end as HttpError, not as cancel or success. It must take
// about the stall time and leave the client idle.
TEST_P(HttpClientStallTest, StalledServerIsAbortedAfterTheStallTime) {
  const int piecesBeforeStall = GetParam().piecesBeforeStall;
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    if (piecesBeforeStall == 0) {
      Pause(30s);  // accepted and read, and nothing sent back
      AnswerText(response, "too late");
    } else {
      // piecesBeforeStall + 1 pieces of 100 bytes, 30 s apart, with the length announced; the 30 s
      // gap far exceeds the 1 s stall time.
      AnswerSlowly(response, piecesBeforeStall + 1, 100, 30s, true);
    }
  });
  client.SetStallTime(1s);
  const std::string url = server.Url("/update.php");

  const auto start = Clock::now();
  std::string text;
  // A stall must end as an HttpError that is not an HttpCancelled; the earlier catch tells the two
  // apart.
  try {
    client.Get(url);
    ADD_FAILURE() << "the stalled request returned";
  } catch (const HttpCancelled& error) {
    ADD_FAILURE() << "a stall is not a cancel: " << error.what();
  } catch (const HttpError& error) {
    text = error.what();
  }
  const double seconds = SecondsSince(start);

  EXPECT_NE(text.find(url), std::string::npos) << text;
  // The message must name the 1 s stall time.
  EXPECT_NE(text.find(testing_support::ansi("за 1 с не пришло ничего")), std::string::npos) << text;
  // At least 0.9 s shows the client waited out the stall time instead of failing early. Under 8 s
  // shows it did not wait for the server's 30 s pause.
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, 8.0);
  // After the stall, the client is free for another request.
  EXPECT_FALSE(client.Busy());
}

// The case names become the test-name suffixes.
INSTANTIATE_TEST_SUITE_P(Moments, HttpClientStallTest,
                         ::testing::Values(StallCase{"BeforeTheAnswer", 0}, StallCase{"InTheBody", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five pieces 400 ms apart: each gap is under the 1 s stall time, so silence is measured between
// pieces and not over the whole answer.
TEST_F(HttpClientTest, SlowAnswerThatKeepsComingOutlastsTheStallTime) {
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    AnswerSlowly(response, 5, 100, 400ms, false);
  });
  client.SetStallTime(1s);

  const auto start = Clock::now();
  EXPECT_EQ(client.Get(server.Url("/update.php")).size(), 500u);
  EXPECT_GT(SecondsSince(start), 1.5);  // longer in all than the stall time
}

// /slow sends 100 pieces of 10 bytes 100 ms apart, about ten seconds in all. The timer can fire
// during Get only because Get keeps the Qt event loop running.
TEST_F(HttpClientTest, CancelFromATimerEndsASlowAnswerAndTheClientStaysUsable) {
  LoopbackServer& server = Serve([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/slow")
      AnswerSlowly(response, 100, 10, 100ms, false);
    else
      AnswerText(response, "quick");
  });
  // Fires on the event loop after 300 ms, while the Get below is still waiting.
  QTimer::singleShot(300ms, [&] { client.Cancel(); });

  const auto start = Clock::now();
  const std::string text = ErrorText<HttpCancelled>([&] { client.Get(server.Url("/slow")); });
  const double seconds = SecondsSince(start);

  // The message must carry the cancel wording checked here.
  EXPECT_NE(text.find(testing_support::ansi("прерван")), std::string::npos) << text;
  EXPECT_LT(seconds, 5.0);  // the whole answer would take ten
  EXPECT_FALSE(client.Busy());
  EXPECT_EQ(client.Get(server.Url("/next")), "quick");
  client.Cancel();  // nothing running: no effect on the next request
  EXPECT_EQ(client.Get(server.Url("/next")), "quick");
}

// The automatic check's request must not hold up one the person starts: cancelling it frees the
// client at once, though its own call returns only after the newer one.
TEST_F(HttpClientTest, CancelFreesTheClientForARequestMadeBeforeTheCancelledCallReturns) {
  // While the outer Get on /slow is running, the timer cancels it and at once makes a nested Get.
  // Cancel must free the client before the outer call has unwound.
  LoopbackServer& server = Serve([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/slow")
      AnswerSlowly(response, 100, 10, 100ms, false);
    else
      AnswerText(response, "quick " + request.path);
  });
  std::string nested;
  bool busyAfterCancel = true;
  // All three steps run inside the outer Get's event loop, with that call still on the stack.
  QTimer::singleShot(300ms, [&] {
    client.Cancel();
    busyAfterCancel = client.Busy();
    nested = client.Get(server.Url("/person"));
  });

  // This call returns only after the nested request above has finished.
  const std::string text = ErrorText<HttpCancelled>([&] { client.Get(server.Url("/slow")); });

  EXPECT_FALSE(busyAfterCancel);
  EXPECT_EQ(nested, "quick /person");
  // The cancel message names the cancelled URL, not the nested one.
  EXPECT_NE(text.find(server.Url("/slow")), std::string::npos) << text;
  EXPECT_FALSE(client.Busy());
  EXPECT_EQ(client.Get(server.Url("/after")), "quick /after");
}

// /slow sends five 100-byte pieces 100 ms apart. A 50 ms ticker must keep firing meanwhile, and on
// its second tick it tries a second Get, which must be refused.
TEST_F(HttpClientTest, EventLoopRunsDuringARequestWhichRefusesASecondOne) {
  LoopbackServer& server = Serve([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/slow")
      AnswerSlowly(response, 5, 100, 100ms, true);
    else
      AnswerText(response, "other");
  });
  int ticks = 0;
  std::string refusal;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    // The refusal is taken on the second tick, while /slow is certainly still running.
    if (++ticks == 2) refusal = ErrorText<HttpError>([&] { client.Get(server.Url("/other")); });
  });
  ticker.start(50ms);

  const std::string body = client.Get(server.Url("/slow"));

  EXPECT_EQ(body.size(), 500u);
  // At least three ticks in about half a second show the loop ran through the whole request.
  EXPECT_GE(ticks, 3);
  // The refusal names the request still running, not the refused one.
  EXPECT_NE(refusal.find(server.Url("/slow")), std::string::npos) << refusal;
  // The message must carry the wording checked here for a request already in progress.
  EXPECT_NE(refusal.find(testing_support::ansi("ещё идёт предыдущий")), std::string::npos) << refusal;
  EXPECT_EQ(server.Requests().size(), 1u);  // the refused request never went out
}

// One progress case: whether the server announces the length, and the total every report must then
// carry.
struct ProgressCase {
  const char* name;
  bool withLength;
  std::int64_t expectedTotal;
};

class HttpClientProgressTest : public HttpClientTest, public ::testing::WithParamInterface<ProgressCase> {};

// Four 1000-byte pieces 50 ms apart. Each report must carry the same total, received must strictly
// grow, and the last report must count all 4000 bytes.
TEST_P(HttpClientProgressTest, ProgressSeesReceivedAndTotal) {
  const ProgressCase given = GetParam();
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    AnswerSlowly(response, 4, 1000, 50ms, given.withLength);
  });
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  // Records every (received, total) pair in call order.
  client.SetProgress([&](std::int64_t received, std::int64_t total) { calls.emplace_back(received, total); });

  const std::string body = client.Get(server.Url("/update.php"));

  ASSERT_EQ(body.size(), 4000u);
  ASSERT_GE(calls.size(), 2u);  // the pieces come apart in time, so more than one report
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // 4000 with a length, -1 when none is announced.
    EXPECT_EQ(calls[i].second, given.expectedTotal) << "report " << i;
    if (i > 0) {
      // Strictly greater, so no report repeats an earlier count.
      EXPECT_GT(calls[i].first, calls[i - 1].first) << "report " << i;
    }
  }
  EXPECT_EQ(calls.back().first, 4000);
}

INSTANTIATE_TEST_SUITE_P(Lengths, HttpClientProgressTest,
                         ::testing::Values(ProgressCase{"WithContentLength", true, 4000},
                                           ProgressCase{"WithoutContentLength", false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A progress callback may call Cancel, which ends the request as HttpCancelled. Or it may throw
// its own exception, which reaches the caller unchanged. Either way the client stays usable
// afterwards.
TEST_F(HttpClientTest, ProgressCallbackMayCancelOrThrowAndTheClientStaysUsable) {
  LoopbackServer& server = Serve([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/slow")
      AnswerSlowly(response, 100, 10, 100ms, true);
    else
      AnswerText(response, "quick");
  });
  // A local type that is not an HttpError, so catching it proves the callback's exception was
  // passed through and not wrapped.
  struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  client.SetProgress([&](std::int64_t received, std::int64_t) {
    // Received reaches 20 after the second 10-byte piece; the cancel comes from inside the
    // client's own callback.
    if (received >= 20) client.Cancel();
  });
  const auto start = Clock::now();
  EXPECT_NE(ErrorText<HttpCancelled>([&] { client.Get(server.Url("/slow")); }).find(testing_support::ansi("прерван")),
            std::string::npos);

  // Throws on the first report of the second request.
  client.SetProgress([](std::int64_t, std::int64_t) { throw Refused("no room on the disk"); });
  // ErrorText returns what(), which must be exactly the callback's message.
  EXPECT_EQ(ErrorText<Refused>([&] { client.Get(server.Url("/slow")); }), "no room on the disk");
  // Measured from before the first request, so it bounds both interrupted requests together.
  EXPECT_LT(SecondsSince(start), 5.0);  // each whole answer would take ten

  // nullptr clears the callback, so the last request runs without progress reports.
  client.SetProgress(nullptr);
  EXPECT_FALSE(client.Busy());
  EXPECT_EQ(client.Get(server.Url("/next")), "quick");
}

// Through a proxy, the request must go out in absolute form, with the full URL as target and the
// real host in Host, and with the standing User-Agent.
TEST_F(HttpClientTest, ProxyReceivesTheAbsoluteAddressOfAnotherHost) {
  LoopbackServer& proxy = Serve([](const httplib::Request&, httplib::Response& response) { AnswerText(response, "via proxy"); });
  client.SetProxy("127.0.0.1", proxy.Port());

  // A host under .invalid never resolves, so the answer can only come from the proxy.
  EXPECT_EQ(client.Get("http://example.invalid/x?y=1"), "via proxy");

  auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "http://example.invalid/x?y=1");
  EXPECT_EQ(requests[0].Header("Host"), "example.invalid");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
}

// Proxy settings that must mean a direct connection; port -2 is replaced by the proxy's real port.
struct DirectProxy {
  const char* server;
  int port;
};

class HttpClientDirectTest : public HttpClientTest, public ::testing::WithParamInterface<DirectProxy> {};

// A working proxy is set first and then overwritten with the case. The request must go straight to
// the server and none must reach the proxy.
TEST_P(HttpClientDirectTest, EmptyServerOrNoPortMeansADirectConnection) {
  LoopbackServer& proxy = Serve([](const httplib::Request&, httplib::Response& response) { AnswerText(response, "via proxy"); });
  LoopbackServer& server = Serve([](const httplib::Request&, httplib::Response& response) { AnswerText(response, "direct"); });
  client.SetProxy("127.0.0.1", proxy.Port());
  // The first case thus has an empty server with a valid port; the others name the host with port
  // 0 or -1.
  client.SetProxy(GetParam().server, GetParam().port == -2 ? proxy.Port() : GetParam().port);

  EXPECT_EQ(client.Get(server.Url("/y")), "direct");

  EXPECT_TRUE(proxy.Requests().empty());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/y");
}

// -2 stands for the proxy's real port.
INSTANTIATE_TEST_SUITE_P(Settings, HttpClientDirectTest,
                         ::testing::Values(DirectProxy{"", -2}, DirectProxy{"127.0.0.1", 0},
                                           DirectProxy{"127.0.0.1", -1}));

}  // namespace
