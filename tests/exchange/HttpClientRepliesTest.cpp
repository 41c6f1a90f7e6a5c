// The HTTP client against replies as common web servers send them: compressed, redirected, over
// TLS; and the texts a failed request leaves for the person.
#include <gtest/gtest.h>

#include <string>

#include "exchange/HttpClient.h"
#include "exchange/RedirectPolicy.h"
#include "exchange/UpdateBody.h"
#include "tests/exchange/HttpClientFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/Ansi.h"
#include "tests/support/Gzip.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestAuthority.h"

namespace {

using exchange::HttpClient;
using exchange::HttpError;
using exchange_testing::AnswerText;
using exchange_testing::ErrorText;
using exchange_testing::HttpClientTest;
using testing_support::ansi;
using testsupport::AnswerCompressed;
using testsupport::AnswerRedirect;
using testsupport::LoopbackServer;
using namespace std::chrono_literals;

constexpr const char* kAcceptEncoding = "compress; q=.5, gzip";
constexpr std::size_t kSmallAnswer = 64 * 1024;

enum class Kind { Count, Download, Upload };

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::Count: return "count";
    case Kind::Download: return "download";
    case Kind::Upload: return "upload";
  }
  return "";
}

std::string Request(HttpClient& client, Kind kind, const std::string& url) {
  switch (kind) {
    case Kind::Count: return client.Get(url, kSmallAnswer);
    case Kind::Download: return client.Get(url);
    case Kind::Upload: return client.Post(url, "multipart/form-data; boundary=--------1", "the changes");
  }
  return {};
}

// The second line of a failure's text: the technical detail, apart from the Russian sentence.
std::string DetailLine(const std::string& text) {
  const std::size_t lineEnd = text.find('\n');
  return lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
}

// "OK" and "0|0" as common servers send them once the client accepts gzip: the upload's success
// must be seen as one, the count must be the count, and a compressed transport around the gzip
// update body gives that body.
TEST_F(HttpClientTest, CompressedAnswersAreTakenAsTheTextTheyHold) {
  const std::string update = testing_support::Gzip("0123456789ABCDEF0123456789ABCDEF\n<update/>");
  LoopbackServer& server = Serve([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/library")
      AnswerText(response, "0|0");  // compressed by the server library itself
    else if (request.path == "/update")
      AnswerCompressed(response, update);
    else if (request.path == "/upper") {
      response.set_header("Content-Encoding", "GZIP");
      response.set_content(testing_support::Gzip("12|3456"), "application/octet-stream");
    } else if (request.path == "/identity") {
      response.set_header("Content-Encoding", "identity");
      response.set_content("OK", "application/octet-stream");
    } else
      AnswerCompressed(response, request.path == "/count" ? "0|0" : "OK");
  });
  client.SetHeader("Accept-Encoding", kAcceptEncoding);

  for (Kind kind : {Kind::Count, Kind::Download, Kind::Upload}) {
    SCOPED_TRACE(Name(kind));
    EXPECT_EQ(Request(client, kind, server.Url("/count")), "0|0");
    EXPECT_EQ(Request(client, kind, server.Url("/ok")), "OK");
    EXPECT_EQ(Request(client, kind, server.Url("/upper")), "12|3456");
    EXPECT_EQ(Request(client, kind, server.Url("/identity")), "OK");
    EXPECT_EQ(Request(client, kind, server.Url("/library")), "0|0");
  }
  EXPECT_TRUE(client.Get(server.Url("/update")) == update);

  for (const auto& request : server.Requests()) {
    EXPECT_EQ(request.HeaderCount("Accept-Encoding"), 1u);
    EXPECT_EQ(request.Header("Accept-Encoding"), kAcceptEncoding);
  }
}

// Codings the client cannot read, and gzip that is damaged or cut short: a failed request naming
// the address, never the bytes as a count, a reply or an update.
TEST_F(HttpClientTest, AnUnreadableCodingIsAFailedRequest) {
  const std::string packed = testing_support::Gzip(std::string(5000, 'x'));
  std::string damaged = packed;
  damaged[20] = static_cast<char>(~damaged[20]);
  damaged[30] = static_cast<char>(~damaged[30]);
  const struct {
    const char* coding;
    std::string body;
    std::string says;
  } cases[] = {
      {"compress", "OK", "Content-Encoding: compress"},
      {"deflate", "OK", "Content-Encoding: deflate"},
      {"br", "OK", "Content-Encoding: br"},
      {"gzip, gzip", testing_support::Gzip(testing_support::Gzip("OK")), "Content-Encoding: gzip, gzip"},
      {"gzip", "OK", ansi("повреждённый сжатый ответ")},
      {"gzip", damaged, ansi("повреждённый сжатый ответ")},
      {"gzip", packed.substr(0, packed.size() / 2), ansi("повреждённый сжатый ответ")},
  };
  std::size_t current = 0;
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", cases[current].coding);
    response.set_content(cases[current].body, "application/octet-stream");
  });
  const std::string url = server.Url("/includes/dictupdgz.php");
  for (current = 0; current < std::size(cases); ++current) {
    for (Kind kind : {Kind::Count, Kind::Download, Kind::Upload}) {
      SCOPED_TRACE(std::string(cases[current].coding) + " #" + std::to_string(current) + " " + Name(kind));
      const std::string text = ErrorText<HttpError>([&] { Request(client, kind, url); });
      EXPECT_NE(text.find(cases[current].says), std::string::npos) << text;
      EXPECT_NE(DetailLine(text).find(url), std::string::npos) << text;
    }
  }
}

// A small compressed answer that would inflate to megabytes stops at the bound of its kind.
TEST_F(HttpClientTest, BoundsHoldForWhatACompressedAnswerInflatesTo) {
  LoopbackServer& server = Serve([](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", "gzip");
    response.set_content(testing_support::GzipOfZeros(std::size_t{64} << 20), "application/octet-stream");
  });
  exchange::TransferBounds bounds = client.Bounds();
  bounds.downloadBytes = 1 << 20;
  client.SetBounds(bounds);
  const struct {
    Kind kind;
    std::size_t bound;
  } cases[] = {{Kind::Count, kSmallAnswer}, {Kind::Upload, 64 * 1024}, {Kind::Download, 1 << 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Name(c.kind));
    const std::string text = ErrorText<HttpError>([&] { Request(client, c.kind, server.Url("/x")); });
    EXPECT_NE(text.find(ansi("длиннее ") + std::to_string(c.bound) + ansi(" байт")), std::string::npos) << text;
  }
}

// A download of exactly its bound, plain or compressed, is held in no more memory than the bound:
// the body never grows past it by doubling. A plain one then becomes the document without a copy.
TEST_F(HttpClientTest, ADownloadIsHeldWithinItsBoundInMemoryToo) {
  constexpr std::size_t kBound = 1 << 20;
  bool compressed = false;
  LoopbackServer& server = Serve([&](const httplib::Request&, httplib::Response& response) {
    if (compressed) {
      response.set_header("Content-Encoding", "gzip");
      response.set_content(testing_support::GzipOfZeros(kBound), "application/octet-stream");
    } else {
      AnswerSlowly(response, static_cast<int>(kBound / 4096), 4096, 0ms, false);
    }
  });
  exchange::TransferBounds bounds = client.Bounds();
  bounds.downloadBytes = kBound;
  client.SetBounds(bounds);
  for (const bool gzip : {false, true}) {
    SCOPED_TRACE(gzip ? "gzip" : "plain");
    compressed = gzip;
    std::string body = client.Get(server.Url("/x"));
    EXPECT_EQ(body.size(), kBound);
    EXPECT_LE(body.capacity(), kBound + 1);
    if (gzip) continue;
    const char* const held = body.data();
    const std::string document = exchange::UnpackUpdateBody(std::move(body), kBound);
    EXPECT_EQ(document.data(), held) << "the plain body is the document itself";
  }
}

// The answer of each step of a redirect chain, by path: "/go/<status>/<steps left>/<host>".
struct RedirectCase {
  const char* name;
  Kind kind;
  int status;
  int steps;
  bool followed;
  const char* says;  // a piece of the failure's text
};

class HttpClientRedirectTest : public HttpClientTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(HttpClientRedirectTest, FollowsOnlyWhatTheRulesAllow) {
  const RedirectCase c = GetParam();
  LoopbackServer* self = nullptr;
  LoopbackServer& server = Serve([&](const httplib::Request& request, httplib::Response& response) {
    const int left = request.path.rfind("/go/", 0) == 0 ? std::stoi(request.path.substr(4)) : 0;
    if (left > 0)
      AnswerRedirect(response, c.status, self->Url("/go/" + std::to_string(left - 1)));
    else
      AnswerText(response, "arrived");
  });
  self = &server;
  const std::string url = server.Url("/go/" + std::to_string(c.steps));

  if (c.followed) {
    EXPECT_EQ(Request(client, c.kind, url), "arrived");
  } else {
    const std::string text = ErrorText<HttpError>([&] { Request(client, c.kind, url); });
    EXPECT_NE(text.find(ansi(c.says)), std::string::npos) << text;
    EXPECT_NE(DetailLine(text).find(std::to_string(c.status)), std::string::npos) << text;
  }
  const auto requests = server.Requests();
  // Followed: every step; refused: the steps up to the refused redirect.
  const std::size_t sent = c.followed ? c.steps + 1 : c.steps > exchange::kMostRedirects ? c.steps : 1;
  ASSERT_EQ(requests.size(), sent);
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, c.kind == Kind::Upload ? "POST" : "GET");
    if (c.kind == Kind::Upload) {
      EXPECT_EQ(request.body, "the changes");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, HttpClientRedirectTest,
    ::testing::Values(RedirectCase{"Get301", Kind::Download, 301, 1, true, ""},
                      RedirectCase{"Get302", Kind::Count, 302, 1, true, ""},
                      RedirectCase{"Get303", Kind::Download, 303, 2, true, ""},
                      RedirectCase{"Get307", Kind::Count, 307, 3, true, ""},
                      RedirectCase{"Get308ThreeTimes", Kind::Download, 308, 3, true, ""},
                      RedirectCase{"GetFourTimes", Kind::Download, 302, 4, false, "больше трёх раз"},
                      RedirectCase{"Upload307", Kind::Upload, 307, 1, true, ""},
                      RedirectCase{"Upload308Twice", Kind::Upload, 308, 2, true, ""},
                      RedirectCase{"Upload301", Kind::Upload, 301, 1, false, "данные не дошли бы"},
                      RedirectCase{"Upload302", Kind::Upload, 302, 1, false, "данные не дошли бы"},
                      RedirectCase{"Upload303", Kind::Upload, 303, 1, false, "данные не дошли бы"},
                      RedirectCase{"Get300", Kind::Count, 300, 1, false, "не пошла"},
                      RedirectCase{"Get304", Kind::Download, 304, 1, false, "не пошла"},
                      RedirectCase{"Upload305", Kind::Upload, 305, 1, false, "не пошла"}),
    [](const auto& info) { return std::string(info.param.name); });

// A redirect to another host (here "localhost" for "127.0.0.1") or to another port of the same
// host, or one without a Location, is never followed; the second server never hears of it.
TEST_F(HttpClientTest, ARedirectToAnotherHostOrNowhereIsAFailure) {
  LoopbackServer& other = Serve([](const httplib::Request&, httplib::Response& response) { AnswerText(response, "other"); });
  LoopbackServer& server = Serve([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/away")
      AnswerRedirect(response, 302, "http://localhost:" + std::to_string(other.Port()) + "/x");
    else if (request.path == "/port")
      AnswerRedirect(response, 302, other.Url("/x"));
    else
      response.status = 302;  // no Location
  });
  for (Kind kind : {Kind::Count, Kind::Download}) {
    SCOPED_TRACE(Name(kind));
    EXPECT_NE(ErrorText<HttpError>([&] { Request(client, kind, server.Url("/away")); })
                  .find(ansi("на другой сервер")),
              std::string::npos);
    EXPECT_NE(ErrorText<HttpError>([&] { Request(client, kind, server.Url("/port")); })
                  .find(ansi("на другой сервер")),
              std::string::npos);
    EXPECT_NE(ErrorText<HttpError>([&] { Request(client, kind, server.Url("/nowhere")); })
                  .find(ansi("не пошла")),
              std::string::npos);
  }
  EXPECT_TRUE(other.Requests().empty());
}

class HttpClientTlsTest : public HttpClientTest {
 protected:
  testing_support::ScopedEnvironment environment_;
};

// The producer at an https address, its certificate signed by the tests' own authority: taken
// when KORVAND_CA_FILE names that authority, refused against the system's authorities.
TEST_F(HttpClientTlsTest, AnHttpsAddressIsVerifiedAgainstTheNamedAuthority) {
  LoopbackServer& server = ServeTls([](const httplib::Request& request, httplib::Response& response) {
    AnswerCompressed(response, request.method == "POST" ? "OK" : "3|120");
  });
  const std::string url = server.Url("/includes/dictupdgz.php");
  ASSERT_EQ(url.rfind("https://", 0), 0u);

  environment_.Set("KORVAND_CA_FILE", testsupport::TestAuthority::Shared().CertificateFile());
  EXPECT_EQ(client.Get(url, kSmallAnswer), "3|120");
  EXPECT_EQ(client.Post(url, "text/plain", "x"), "OK");

  environment_.Set("KORVAND_CA_FILE", std::nullopt);
  const std::string text = ErrorText<HttpError>([&] { client.Get(url, kSmallAnswer); });
  EXPECT_EQ(text.rfind(ansi("Не удалось установить защищённое соединение с сервером производителя."), 0), 0u) << text;
  EXPECT_EQ(DetailLine(text).rfind(url, 0), 0u) << text;
  EXPECT_EQ(server.Requests().size(), 2u);
}

// From http to https on the same host is followed; from https back to http never.
// Going up to https is followed only where the port stays, which two loopback servers cannot
// show (the policy's table does): here it is another server, and refused like going back.
TEST_F(HttpClientTlsTest, ARedirectNeverGoesBackToHttpNorToAnotherPort) {
  environment_.Set("KORVAND_CA_FILE", testsupport::TestAuthority::Shared().CertificateFile());
  LoopbackServer* plainServer = nullptr;
  LoopbackServer& secure = ServeTls([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/back")
      AnswerRedirect(response, 301, plainServer->Url("/end"));
    else
      AnswerText(response, "secure");
  });
  LoopbackServer& plain = Serve([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/up")
      AnswerRedirect(response, 308, secure.Url("/end"));
    else
      AnswerText(response, "plain");
  });
  plainServer = &plain;

  EXPECT_NE(ErrorText<HttpError>([&] { client.Get(plain.Url("/up")); }).find(ansi("на другой сервер")),
            std::string::npos);
  EXPECT_TRUE(secure.Requests().empty());
  const std::string text = ErrorText<HttpError>([&] { client.Get(secure.Url("/back")); });
  EXPECT_NE(text.find(ansi("с защищённого соединения на незащищённое")), std::string::npos) << text;
  EXPECT_EQ(plain.Requests().size(), 1u);  // the one "/up", never "/end"
}

// Each way a transfer fails reads as a Russian sentence, with the address and the library's or
// server's own words on the line after it.
TEST_F(HttpClientTest, FailuresReadInRussianWithTheDetailOnALineOfItsOwn) {
  LoopbackServer& server = Serve([](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    AnswerText(response, "gone");
  });
  const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/x";
  const struct {
    std::string url;
    const char* sentence;
    const char* detail;
  } cases[] = {
      {refused, "Не удалось подключиться к серверу производителя.", "connect"},
      {server.Url("/x"), "Сервер производителя ответил ошибкой.", "404 Not Found"},
      {"ftp://127.0.0.1/x", "Адрес сервера производителя неверен.", "ftp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string text = ErrorText<HttpError>([&] { client.Get(c.url); });
    EXPECT_EQ(text.substr(0, text.find('\n')), ansi(c.sentence));
    EXPECT_EQ(DetailLine(text).rfind(c.url, 0), 0u) << text;
    EXPECT_NE(DetailLine(text).find(c.detail), std::string::npos) << text;
  }
}

}  // namespace
