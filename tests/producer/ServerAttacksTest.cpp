// The producer's server as the open internet would try it, on 127.0.0.1 with small bounds: bodies
// over the bound in every form, idle and trickling connections, header floods, too many
// connections or change sets from one address, a front's real address, hostile text in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "exchange/ChangesUpload.h"
#include "exchange/UpdateCheck.h"
#include "producer/ChangeSets.h"
#include "producer/ProducerServer.h"
#include "platform/Clock.h"
#include "producer/Publishing.h"
#include "store/Database.h"
#include "tests/producer/ProducerTesting.h"
#include "tests/producer/RawClient.h"
#include "tests/support/Gzip.h"

namespace {

using namespace std::chrono_literals;
using producer_testing::ChangeDocument;
using producer_testing::RawClient;
using store::ChangeMark;

// Asks only for the count of updates since a time before the template's import, so a served reply
// counts the template's three terms.
constexpr const char* kCount = "/includes/dictupdgz.php?date=2019-12-31%2000:00:00&count=1";
// A fixed boundary lets raw requests name it in the Content-Type header and in the body alike.
const std::string kBoundary = "--------121026132005123";

// Short header, body and idle times make the drops tested here happen within a second or two, and
// the 64 KiB upload bound is small enough to pass with one large term.
producer::ServerOptions SmallBounds() {
  producer::ServerOptions options;
  options.threads = 2;
  options.maxUploadBytes = 64 * 1024;
  options.headerTime = 1s;
  options.bodyTime = 2s;
  options.idleTime = 1s;
  options.readTimeout = 5s;
  return options;
}

// `headers` must end each line with CRLF and may be empty; the body is appended unchecked, so a
// test can declare a Content-Length that differs from what it sends.
std::string Upload(const std::string& headers, const std::string& body) {
  return "POST /includes/dictadd.php HTTP/1.1\r\nHost: producer\r\nContent-Type: " +
         exchange::ChangesUploadContentType(kBoundary) + "\r\n" + headers + "\r\n" + body;
}

// One chunk: its size in hex, CRLF, the data, CRLF. For 300 bytes the size line is "12c";
// Chunked("") gives "0\r\n\r\n", the chunk that ends the body.
std::string Chunked(const std::string& body) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", body.size());
  return size + body + "\r\n";
}

// With no CRLF in the reply, find returns npos and the whole reply comes back; an empty reply
// gives an empty status.
std::string StatusOf(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

class ServerAttacksTest : public ::testing::Test {
 protected:
  void Start(producer::ServerOptions options = SmallBounds()) {
    // Server threads call the log while the test reads it through Log(), so both sides take
    // logMutex_.
    options.log = [this](const std::string& line) {
      const std::lock_guard lock(logMutex_);
      log_.push_back(line);
    };
    server_ = std::make_unique<producer_testing::RunningProducer>(file_, std::move(options));
  }
  std::string Count(const char* from = "127.0.0.1") {
    RawClient client(server_->Port(), from);
    // Connection: close makes the server end the connection after its reply, so ReadAll returns
    // then instead of after 10 seconds.
    client.Send(std::string("GET ") + kCount + " HTTP/1.1\r\nHost: producer\r\nConnection: close\r\n\r\n");
    return client.ReadAll(10s);
  }
  std::vector<std::string> Log() {
    const std::lock_guard lock(logMutex_);
    return log_;
  }
  const std::string document_ = ChangeDocument({{2, "Bronchitis", "", "New text", 3, ChangeMark::EditedLocally}});
  testing_support::TempDir dir_;
  std::filesystem::path file_ = producer_testing::MakeProducerDatabase(dir_);
  std::mutex logMutex_;
  std::vector<std::string> log_;
  // Declared last, so destroyed first: the server stops before the folder holding its database is
  // removed.
  std::unique_ptr<producer_testing::RunningProducer> server_;
};

TEST_F(ServerAttacksTest, UploadBodiesAreBoundedWhateverTheirForm) {
  Start();
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  // A 200 KiB description puts this form well over the 64 KiB upload bound.
  const std::string huge =
      exchange::ChangesUploadBody(kBoundary, ChangeDocument({{2, "a", "", std::string(200 * 1024, 'x'), 0,
                                                              ChangeMark::EditedLocally}}));
  const struct {
    const char* what;
    std::string request;
    const char* status;
  } refused[] = {
      {"a declared length over the bound", Upload("Content-Length: " + std::to_string(huge.size()) + "\r\n", huge),
       "HTTP/1.1 413"},
      {"chunked over the bound", Upload("Transfer-Encoding: chunked\r\nConnection: close\r\n", Chunked(huge) + Chunked("")),
       "HTTP/1.1 413"},
      {"a compressed body that would inflate past the bound",
       Upload("Content-Encoding: gzip\r\nContent-Length: " + std::to_string(testing_support::GzipOfZeros(100 << 20).size()) +
                  "\r\n",
              testing_support::GzipOfZeros(100 << 20)),
       "HTTP/1.1 415"},
      {"a compressed form", Upload("Content-Encoding: gzip\r\nContent-Length: " +
                                       std::to_string(testing_support::Gzip(form).size()) + "\r\n",
                                   testing_support::Gzip(form)),
       "HTTP/1.1 415"},
  };
  for (const auto& c : refused) {
    RawClient client(server_->Port());
    client.Send(c.request);
    const std::string reply = client.ReadAll(10s);
    // No case may reach the "OK" that acknowledges a stored set.
    EXPECT_EQ(reply.find("\r\n\r\nOK"), std::string::npos) << c.what;
    EXPECT_TRUE(client.Closed()) << c.what << ": closed after the refusal";
    EXPECT_TRUE(reply.starts_with(c.status)) << c.what << ": " << StatusOf(reply);
  }
  // None of the refused bodies left a set behind.
  EXPECT_TRUE(producer_testing::ReceivedSets(file_).empty());

  RawClient chunked(server_->Port());
  // Split at byte 100 into two chunks, well within the bound; with no Connection: close the server
  // keeps the connection open, so ReadAll returns after its 2 seconds.
  chunked.Send(Upload("Transfer-Encoding: chunked\r\n", Chunked(form.substr(0, 100)) + Chunked(form.substr(100)) + Chunked("")));
  const std::string reply = chunked.ReadAll(2s);
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << StatusOf(reply);
  EXPECT_TRUE(reply.ends_with("\r\n\r\nOK")) << "a chunked upload within the bound is taken";
  EXPECT_EQ(producer_testing::ReceivedSets(file_).size(), 1u);
}

// Refused on the headers alone, before any body is sent, whatever query the path carries.
TEST_F(ServerAttacksTest, AnUploadIsRefusedOnItsHeadersWithOrWithoutAQuery) {
  Start();
  const struct {
    const char* target;
    const char* header;
    const char* status;
  } cases[] = {
      {"/includes/dictadd.php", "Content-Length: 100000000", "HTTP/1.1 413"},
      {"/includes/dictadd.php?q=1", "Content-Length: 100000000", "HTTP/1.1 413"},
      {"/includes/dictadd.php?", "Content-Length: 100000000", "HTTP/1.1 413"},
      {"/includes/dictadd.php", "Content-Encoding: gzip\r\nContent-Length: 10", "HTTP/1.1 415"},
      {"/includes/dictadd.php?q=1", "Content-Encoding: gzip\r\nContent-Length: 10", "HTTP/1.1 415"},
  };
  for (const auto& c : cases) {
    RawClient client(server_->Port());
    // Headers only and never a body: the status has to come from the headers.
    client.Send(std::string("POST ") + c.target + " HTTP/1.1\r\nHost: producer\r\n" + c.header + "\r\n\r\n");
    const std::string reply = client.ReadAll(1500ms);
    EXPECT_TRUE(reply.starts_with(c.status)) << c.target << " " << c.header << ": " << StatusOf(reply);
  }
}

TEST_F(ServerAttacksTest, IdleAndTricklingConnectionsNeitherStopServiceNorStay) {
  Start();
  std::vector<std::unique_ptr<RawClient>> idle;
  // Sixty connections from one address that never send a byte.
  for (int i = 0; i < 60; ++i) idle.push_back(std::make_unique<RawClient>(server_->Port(), "127.0.0.2"));
  std::atomic<bool> trickling{true};
  std::vector<std::thread> tricklers;
  std::atomic<int> cut{0};
  for (int i = 0; i < 10; ++i) {
    tricklers.emplace_back([&] {
      RawClient client(server_->Port(), "127.0.0.3");
      const std::string request = std::string("GET ") + kCount + " HTTP/1.1\r\nHost: producer\r\nX-Slow: ";
      // A byte every 100 ms: never idle, never done. Bounded: 100 bytes at most.
      for (std::size_t i = 0; i < 100 && trickling; ++i) {
        // A byte every 100 ms, with the server's close checked between bytes; either a failed send
        // or a close counts as the server cutting this client.
        if (!client.Send(std::string(1, i < request.size() ? request[i] : 'a')) || client.ClosedWithin(100ms)) {
          ++cut;
          return;
        }
      }
    });
  }
  // Gives the idle and trickling connections time to be accepted before the reader's request.
  std::this_thread::sleep_for(300ms);
  const std::string counted = Count();
  // The reply must still end in the full count of 3 with the size the server itself reported,
  // though seventy slow connections are open.
  EXPECT_TRUE(counted.ends_with("\r\n\r\n3|" + exchange::SplitUpdateCountReply(counted.substr(counted.find("\r\n\r\n") + 4)).size))
      << "answered beside them: " << counted;
  // The 1-second idle time drops each of them well within 4 seconds.
  for (const auto& client : idle) EXPECT_TRUE(client->ClosedWithin(4s)) << "an idle connection is dropped";
  for (std::thread& t : tricklers) t.join();
  trickling = false;
  // The 1-second header time cuts every trickler long before its 100 bytes run out.
  EXPECT_EQ(cut, 10) << "a request whose headers do not end within their time is cut";

  // A kept-alive connection waits a while for its next request, not for ever.
  RawClient kept(server_->Port());
  // No Connection: close, so after the reply the connection waits for a next request until the
  // idle time ends it.
  kept.Send(std::string("GET ") + kCount + " HTTP/1.1\r\nHost: producer\r\n\r\n");
  EXPECT_TRUE(kept.ClosedWithin(4s));
}

// Slow connections from many addresses, more than the server takes in all: near the bound the ones
// waiting longest are dropped, so a reader from another address is still answered.
TEST_F(ServerAttacksTest, SlowConnectionsFromManyAddressesLeaveRoomForReaders) {
  producer::ServerOptions options = SmallBounds();
  options.maxConnections = 100;
  options.maxConnectionsPerAddress = 10;
  // Long header and read times keep the slow connections from being dropped by time; only the
  // connection bounds can make room.
  options.headerTime = 30s;
  options.readTimeout = 30s;
  Start(options);
  std::vector<std::unique_ptr<RawClient>> slow;
  // Twelve addresses times ten, each address at its own bound of 10: 120 connections against a
  // total bound of 100.
  for (int address = 2; address < 14; ++address) {
    for (int i = 0; i < 10; ++i) {
      slow.push_back(std::make_unique<RawClient>(server_->Port(), ("127.0.0." + std::to_string(address)).c_str()));
      slow.back()->Send("GET /includes/dictupdgz.php?count=1 HTTP/1.1\r\nX-Slow: ");
    }
  }
  std::this_thread::sleep_for(300ms);
  for (int reader = 0; reader < 5; ++reader) {
    // An address none of the slow connections uses, asked five times in a row.
    const std::string counted = Count("127.0.1.1");
    EXPECT_TRUE(counted.starts_with("HTTP/1.1 200")) << reader << ": " << StatusOf(counted);
  }
}

TEST_F(ServerAttacksTest, HeaderFloodsAreRefusedAndLeaveTheServerServing) {
  Start();
  std::string lines;
  // A thousand short header lines, far more than the bound on their number.
  for (int i = 0; i < 1000; ++i) lines += "X-" + std::to_string(i) + ": 1\r\n";
  RawClient many(server_->Port());
  many.Send(std::string("GET ") + kCount + " HTTP/1.1\r\nHost: producer\r\n" + lines + "\r\n");
  const std::string manyReply = many.ReadAll(5s);
  EXPECT_FALSE(StatusOf(manyReply).starts_with("HTTP/1.1 200")) << StatusOf(manyReply);

  std::string flood = std::string("GET ") + kCount + " HTTP/1.1\r\nHost: producer\r\n";
  // Each line is 51 bytes, 9 of name and 40 of filler plus CRLF, so about a megabyte of headers.
  for (int i = 0; i < 20000; ++i) flood += "X-Flood: " + std::string(40, 'f') + "\r\n";
  RawClient big(server_->Port());
  big.Send(flood);
  const std::string bigReply = big.ReadAll(5s);
  EXPECT_TRUE(big.Closed());
  EXPECT_FALSE(StatusOf(bigReply).starts_with("HTTP/1.1 200")) << StatusOf(bigReply);

  RawClient fewer(server_->Port());
  std::string within;
  // 70 lines plus Host and Connection make 72 header lines, just over the bound, answered with 431
  // rather than a dropped connection.
  for (int i = 0; i < 70; ++i) within += "X-" + std::to_string(i) + ": 1\r\n";
  fewer.Send(std::string("GET ") + kCount + " HTTP/1.1\r\nHost: producer\r\n" + within + "Connection: close\r\n\r\n");
  EXPECT_TRUE(fewer.ReadAll(5s).starts_with("HTTP/1.1 431")) << "more header lines than the bound";
  // After all three floods a plain request is still served.
  EXPECT_TRUE(Count().starts_with("HTTP/1.1 200"));
}

TEST_F(ServerAttacksTest, ConnectionsFromOneAddressAreBounded) {
  producer::ServerOptions options = SmallBounds();
  options.maxConnectionsPerAddress = 4;
  // A 10-second header time keeps the four connections that never send a byte open through the
  // test.
  options.headerTime = 10s;
  Start(options);
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawClient>(server_->Port(), "127.0.0.2"));
  // Lets the server accept all four before the fifth arrives.
  std::this_thread::sleep_for(200ms);
  RawClient fifth(server_->Port(), "127.0.0.2");
  EXPECT_TRUE(fifth.ClosedWithin(2s)) << "one over the bound is closed at once";
  EXPECT_TRUE(Count("127.0.0.1").starts_with("HTTP/1.1 200")) << "another address is served";
}

// Behind a front its connections are the readers' and not bounded as one address's; every other
// client still is.
TEST_F(ServerAttacksTest, BehindAFrontOtherClientsAreStillBoundedByAddress) {
  producer::ServerOptions options = SmallBounds();
  options.maxConnectionsPerAddress = 4;
  options.headerTime = 10s;
  // Connections from this address are counted as their readers', not as one address's.
  options.trustedFront = "127.0.0.1";
  Start(options);
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawClient>(server_->Port(), "127.0.0.2"));
  std::vector<std::unique_ptr<RawClient>> front;
  // Eight connections from the front, twice the per-address bound of 4.
  for (int i = 0; i < 8; ++i) front.push_back(std::make_unique<RawClient>(server_->Port(), "127.0.0.1"));
  std::this_thread::sleep_for(200ms);
  RawClient fifth(server_->Port(), "127.0.0.2");
  EXPECT_TRUE(fifth.ClosedWithin(2s)) << "one over the bound is closed at once";
  for (const auto& client : front) EXPECT_FALSE(client->ClosedWithin(100ms)) << "the front's connections stay";
  EXPECT_TRUE(Count("127.0.0.1").starts_with("HTTP/1.1 200")) << "the front is served beside its 8";
}

// An upload of many terms, stored in seconds.
std::string LargeUpload(int terms) {
  std::vector<store::TermRecord> records;
  for (int i = 0; i < terms; ++i)
    records.push_back({1000000 + i, "term " + std::to_string(i), "", "", 0, ChangeMark::CreatedLocally});
  const std::string form = exchange::ChangesUploadBody(kBoundary, ChangeDocument(records));
  return Upload("Content-Length: " + std::to_string(form.size()) + "\r\nConnection: close\r\n", form);
}

// A set whose client goes away while it is stored is rolled back, not stored for no one (the
// reader keeps its marks and sends it again).
TEST_F(ServerAttacksTest, ASetWhoseClientWentAwayIsNotStored) {
  Start();
  auto gone = std::make_unique<RawClient>(server_->Port(), "127.0.0.2");
  gone->Send(LargeUpload(100000));
  // Gives the server time to take the set in and begin storing it before the client disconnects.
  std::this_thread::sleep_for(1500ms);
  // Destroying the client closes its socket.
  gone.reset();
  RawClient after(server_->Port(), "127.0.0.3");
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  after.Send(Upload("Content-Length: " + std::to_string(form.size()) + "\r\nConnection: close\r\n", form));
  // A 60-second wait, since the server may still be busy with the abandoned set.
  EXPECT_TRUE(after.ReadAll(60s).ends_with("\r\n\r\nOK"));
  EXPECT_EQ(producer_testing::ReceivedSets(file_).size(), 1u) << "only the set whose client waited";
}

// Behind a large set, an upload whose store could not begin before its reader gives up is dropped.
// Disabled: it races the large set's storing against a one-second bound, and on a quiet machine the
// set is stored within it about every other run (under the sanitizers the checking alone takes
// longer), so it fails either way by chance. It needs a set whose store reliably outlasts the bound.
TEST_F(ServerAttacksTest, DISABLED_AnUploadWhoseReplyWouldComeTooLateIsNotStored) {
  producer::ServerOptions options;
  options.uploadAnswerTime = 1s;
  Start(options);
  RawClient busy(server_->Port(), "127.0.0.3");
  busy.Send(LargeUpload(100000));
  // Gives the large set a head start so the second upload has to wait behind it.
  std::this_thread::sleep_for(500ms);
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  RawClient overdue(server_->Port(), "127.0.0.4");
  overdue.Send(Upload("Content-Length: " + std::to_string(form.size()) + "\r\nConnection: close\r\n", form));
  EXPECT_TRUE(busy.ReadAll(60s).ends_with("\r\n\r\nOK")) << "the large set is stored";
  const std::string late = overdue.ReadAll(30s);
  EXPECT_FALSE(late.ends_with("\r\n\r\nOK")) << StatusOf(late);
  EXPECT_TRUE(late.starts_with("HTTP/1.1 503")) << StatusOf(late);
  EXPECT_EQ(producer_testing::ReceivedSets(file_).size(), 1u) << "only the large set";
}

// While a large set is stored, readers are answered from the kept document at once; the database
// is asked again behind them.
TEST_F(ServerAttacksTest, ReadersAreAnsweredWhileALargeSetIsStored) {
  producer::ServerOptions options;
  // The first Count below builds the document the later readers are answered from.
  options.publicationCheck = 0ms;  // every request finds what was learned old
  Start(options);
  ASSERT_TRUE(Count().starts_with("HTTP/1.1 200"));
  RawClient busy(server_->Port(), "127.0.0.3");
  busy.Send(LargeUpload(100000));
  // Lets the large set's storing get under way before the readers ask.
  std::this_thread::sleep_for(800ms);
  for (int reader = 0; reader < 5; ++reader) {
    RawClient client(server_->Port(), "127.0.0.4");
    client.Send(std::string("GET ") + kCount + " HTTP/1.1\r\nHost: producer\r\nConnection: close\r\n\r\n");
    // Each reader must be answered within 2 seconds, though the set is still being stored.
    const std::string counted = client.ReadAll(2s);
    EXPECT_TRUE(counted.starts_with("HTTP/1.1 200")) << reader << ": " << StatusOf(counted);
  }
  EXPECT_TRUE(busy.ReadAll(60s).ends_with("\r\n\r\nOK"));
}

// Bodies held open are bounded all together: past the bound an upload gets 503 with Retry-After,
// whether its length is declared or it comes in chunks; what is held goes back when a request ends.
TEST_F(ServerAttacksTest, TheBodiesHeldAtOnceAreBoundedAllTogether) {
  producer::ServerOptions options = SmallBounds();
  // 102400 bytes in all for bodies held open at once.
  options.maxBufferedBytes = 100 * 1024;
  // A 30-second body time keeps the unfinished upload below from being dropped by time.
  options.bodyTime = 30s;
  Start(options);
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  RawClient holding(server_->Port(), "127.0.0.2");
  // Declares 60000 bytes and sends 50000, then holds the connection open with the body unfinished.
  holding.Send(Upload("Content-Length: 60000\r\n", std::string(50000, 'x')));
  std::this_thread::sleep_for(200ms);

  RawClient declared(server_->Port(), "127.0.0.3");
  // With the body already held, 60000 more declared bytes pass the 102400 bound at once, before
  // any body byte is sent.
  declared.Send(Upload("Content-Length: 60000\r\n", ""));
  const std::string early = declared.ReadAll(2s);
  EXPECT_TRUE(early.starts_with("HTTP/1.1 503")) << "before its body: " << StatusOf(early);
  EXPECT_NE(early.find("\r\nRetry-After: 60\r\n"), std::string::npos) << early;

  RawClient chunked(server_->Port(), "127.0.0.4");
  // No length to judge up front, so the refusal comes only once the chunks received pass the
  // bound.
  chunked.Send(Upload("Transfer-Encoding: chunked\r\n", Chunked(std::string(30000, 'x')) + Chunked(std::string(30000, 'x')) + Chunked("")));
  const std::string late = chunked.ReadAll(5s);
  EXPECT_TRUE(late.starts_with("HTTP/1.1 503")) << "once its body passed the bound: " << StatusOf(late);
  EXPECT_NE(late.find("\r\nRetry-After: 60\r\n"), std::string::npos) << late;

  RawClient within(server_->Port(), "127.0.0.5");
  within.Send(Upload("Content-Length: " + std::to_string(form.size()) + "\r\nConnection: close\r\n", form));
  // A small form still fits beside the held body.
  EXPECT_TRUE(within.ReadAll(5s).ends_with("\r\n\r\nOK")) << "a small one still fits";
  // The last 10000 bytes complete the declared 60000, so the server reads the body in whole before
  // refusing it.
  holding.Send(std::string(10000, 'x'));
  EXPECT_TRUE(holding.ReadAll(5s).starts_with("HTTP/1.1 400")) << "not a form, but taken in whole";
  RawClient after(server_->Port(), "127.0.0.4");
  after.Send(Upload("Transfer-Encoding: chunked\r\nConnection: close\r\n", Chunked(form) + Chunked("")));
  // The held body's bytes were given back when its request ended, so a form in chunks is taken
  // again.
  EXPECT_TRUE(after.ReadAll(5s).ends_with("\r\n\r\nOK")) << "what was held went back";
}

// Once a body has begun it must keep coming at the least rate; one trickled a byte at a time is
// dropped long before the body's deadline.
TEST_F(ServerAttacksTest, ABodyTrickledBelowTheLeastRateIsDropped) {
  producer::ServerOptions options = SmallBounds();
  // A 60-second body time leaves only the rate bound to drop the slow body.
  options.bodyTime = 60s;
  options.minBodyBytesPerSecond = 100;
  options.bodyRateWindow = 1s;
  Start(options);
  RawClient slow(server_->Port(), "127.0.0.2");
  // 1000 of the declared 60000 bytes, then about five bytes a second, far under 100 a second.
  slow.Send(Upload("Content-Length: 60000\r\n", std::string(1000, 'x')));
  const auto started = std::chrono::steady_clock::now();
  bool dropped = false;
  // At most 40 rounds of one byte and a 200 ms wait, about 8 seconds; the check below wants the
  // drop within 4.
  for (int i = 0; i < 40 && !dropped; ++i) dropped = !slow.Send("x") || slow.ClosedWithin(200ms);
  EXPECT_TRUE(dropped);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
  EXPECT_TRUE(Count().starts_with("HTTP/1.1 200"));
}

// Besides the sets, their bytes are counted a day per address (an IPv6 /64) and in all.
TEST_F(ServerAttacksTest, TheBytesOfChangeSetsAreBoundedADay) {
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  const auto send = [&](const std::string& from) {
    RawClient client(server_->Port(), from.c_str());
    client.Send(Upload("Content-Length: " + std::to_string(form.size()) + "\r\nConnection: close\r\n", form));
    return client.ReadAll(5s);
  };
  producer::ServerOptions options = SmallBounds();
  // Room for two forms a day from one address, with 10 bytes to spare: the third is refused.
  options.uploadBytesPerAddressPerDay = 2 * form.size() + 10;
  options.uploadBytesPerDay = 16 * form.size() + 10;  // new addresses 8 sets' bytes, a network's 2
  Start(options);
  EXPECT_TRUE(send("127.0.0.2").ends_with("\r\n\r\nOK"));
  EXPECT_TRUE(send("127.0.0.2").ends_with("\r\n\r\nOK"));
  const std::string third = send("127.0.0.2");
  EXPECT_TRUE(third.starts_with("HTTP/1.1 429")) << StatusOf(third);
  EXPECT_NE(third.find("MiB of change sets a day from one address"), std::string::npos) << third;
  // Addresses that differ only in their last byte count as one network here: two sets from each of
  // three networks plus the first address's two make 8, the new addresses' half of 16.
  for (int network = 1; network <= 3; ++network) {
    for (int i = 1; i <= 2; ++i)
      EXPECT_TRUE(send("127.0." + std::to_string(network) + "." + std::to_string(i)).ends_with("\r\n\r\nOK"));
  }
  // A ninth set from a new address passes the new addresses' share, though its own address and
  // network have sent nothing.
  const std::string overall = send("127.0.4.1");
  EXPECT_TRUE(overall.starts_with("HTTP/1.1 429")) << StatusOf(overall);
  EXPECT_NE(overall.find("MiB of change sets a day from new addresses"), std::string::npos) << overall;
  EXPECT_EQ(producer_testing::ReceivedSets(file_).size(), 8u);
}

// Addresses made up by the thousand use up only their share of the day: a reader seen on an earlier
// day, and a new one from a network the attack did not use, still get "OK".
TEST_F(ServerAttacksTest, RotatingAddressesCannotUseUpTheDayForOthers) {
  {
    store::Database database;
    database.Open(file_.string());
    // A set stored three days before now, so this address counts as a reader seen on an earlier
    // day.
    producer::StoreChangeSet(database, "127.0.9.9", platform::Now() - 3, {{std::nullopt, "Sent before", "", ""}});
  }
  producer::ServerOptions options = SmallBounds();
  options.changeSetsPerDay = 16;  // new addresses 8 of them, one network's 2
  // One set a day per address, so each address takes at most one.
  options.changeSetsPerAddressPerDay = 1;
  Start(options);
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  const auto send = [&](const std::string& from) {
    RawClient client(server_->Port(), from.c_str());
    client.Send(Upload("Content-Length: " + std::to_string(form.size()) + "\r\nConnection: close\r\n", form));
    return client.ReadAll(5s).ends_with("\r\n\r\nOK");
  };
  int taken = 0;
  // Twenty addresses in one network; only that network's share of 2 is taken.
  for (int i = 1; i <= 20; ++i) taken += send("127.0.1." + std::to_string(i));
  EXPECT_EQ(taken, 2) << "one network's share";
  EXPECT_TRUE(send("127.0.2.1")) << "a new reader from another network";
  for (int network = 3; network <= 8; ++network) {
    // 2 taken already and 1 more for the reader just above make 3 of the new addresses' 8, so
    // these six networks can add only 5: taken ends at 7.
    for (int i = 1; i <= 5; ++i) taken += send("127.0." + std::to_string(network) + "." + std::to_string(i));
  }
  EXPECT_EQ(taken, 7) << "with 127.0.2.1, all new addresses' share";
  // The new addresses' share is used up, so a first reader from yet another network is refused.
  EXPECT_FALSE(send("127.0.10.1"));
  // The reader stored on an earlier day is not counted against the new addresses' share.
  EXPECT_TRUE(send("127.0.9.9")) << "a reader seen on an earlier day";
}

// Behind the front an IPv6 client is its /64: the addresses within it share one client's bounds.
TEST_F(ServerAttacksTest, BehindTheFrontAnIpv6ClientIsItsSlash64) {
  producer::ServerOptions options = SmallBounds();
  options.trustedFront = "127.0.0.1";
  options.changeSetsPerAddressPerDay = 1;
  Start(options);
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  const auto send = [&](const std::string& realAddress) {
    RawClient client(server_->Port(), "127.0.0.1");
    client.Send(Upload("Content-Length: " + std::to_string(form.size()) + "\r\nX-Real-IP: " + realAddress +
                           "\r\nConnection: close\r\n",
                       form));
    return StatusOf(client.ReadAll(5s));
  };
  EXPECT_EQ(send("2001:db8:1:2::1"), "HTTP/1.1 200 OK");
  // The first four groups match the first address's, so this is the same /64 and its one set for
  // the day is used.
  EXPECT_EQ(send("2001:db8:1:2:aaaa:bbbb:cccc:dddd"), "HTTP/1.1 429 Too Many Requests") << "the same /64";
  // The fourth group differs, which makes it a new /64 with its own bound.
  EXPECT_EQ(send("2001:db8:1:3::1"), "HTTP/1.1 200 OK") << "the next /64";
}

TEST_F(ServerAttacksTest, ChangeSetsBeyondTheDailyBoundGet429AndNeverOk) {
  producer::ServerOptions options = SmallBounds();
  options.changeSetsPerAddressPerDay = 2;
  Start(options);
  httplib::Client client = server_->Client();
  for (int i = 0; i < 2; ++i) {
    // The same upload the program makes, through the HTTP library instead of raw bytes.
    const auto ok = producer_testing::PostChanges(client, document_);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->body, "OK");
  }
  const auto third = producer_testing::PostChanges(client, document_);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->status, 429);
  EXPECT_NE(third->body.find("a day from one address"), std::string::npos) << third->body;
  RawClient other(server_->Port(), "127.0.0.2");
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  other.Send(Upload("Content-Length: " + std::to_string(form.size()) + "\r\nConnection: close\r\n", form));
  // The earlier uploads came from the client's own address, so this one starts its own count.
  EXPECT_TRUE(other.ReadAll(5s).ends_with("\r\n\r\nOK")) << "another address has its own bound";
  // Two accepted from the first address and one from the second.
  EXPECT_EQ(producer_testing::ReceivedSets(file_).size(), 3u);
}

TEST_F(ServerAttacksTest, BehindTheFrontTheRealAddressIsTheClients) {
  producer::ServerOptions options = SmallBounds();
  options.trustedFront = "127.0.0.1";
  options.changeSetsPerAddressPerDay = 1;
  Start(options);
  const std::string form = exchange::ChangesUploadBody(kBoundary, document_);
  auto send = [&](const char* from, const std::string& realAddress) {
    RawClient client(server_->Port(), from);
    client.Send(Upload("Content-Length: " + std::to_string(form.size()) + "\r\nX-Real-IP: " + realAddress +
                           "\r\nConnection: close\r\n",
                       form));
    return client.ReadAll(5s);
  };
  // From the front, the X-Real-IP header names the address the bounds and the stored sender use.
  EXPECT_TRUE(send("127.0.0.1", "203.0.113.5").ends_with("\r\n\r\nOK"));
  EXPECT_TRUE(send("127.0.0.1", "203.0.113.5").starts_with("HTTP/1.1 429")) << "the real address's bound";
  EXPECT_TRUE(send("127.0.0.1", "203.0.113.6").ends_with("\r\n\r\nOK")) << "another reader behind the same front";
  EXPECT_TRUE(send("127.0.0.2", "203.0.113.7").ends_with("\r\n\r\nOK"));
  // From an address other than the front the header is ignored: its second set is counted against
  // its own connection address and refused.
  EXPECT_TRUE(send("127.0.0.2", "203.0.113.8").starts_with("HTTP/1.1 429")) << "only the front's header is trusted";

  store::Database database;
  database.Open(file_.string());
  std::vector<std::string> senders;
  for (const producer::ChangeSetRow& set : producer::ReadChangeSets(database, false)) senders.push_back(set.sender);
  EXPECT_EQ(senders, (std::vector<std::string>{"203.0.113.5", "203.0.113.6", "127.0.0.2"}));
  const std::vector<std::string> log = Log();
  // One log line for each of the five requests, accepted or refused alike.
  ASSERT_EQ(log.size(), 5u);
  // The logged address is the header's, and the trailing 2 is the size of the "OK" body.
  EXPECT_NE(log[0].find(" 203.0.113.5 POST /includes/dictadd.php 200 2"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find(" 203.0.113.5 POST /includes/dictadd.php 429 "), std::string::npos) << log[1];
}

TEST_F(ServerAttacksTest, TheLogHasEveryRequestsAddressOnOneLineWithoutControlCharacters) {
  Start();
  RawClient hostile(server_->Port(), "127.0.0.4");
  hostile.Send("GET /\x1b]0;owned\x07\x1b[2J?date=%1B HTTP/1.1\r\nHost: producer\r\nConnection: close\r\n\r\n");
  hostile.ReadAll(5s);
  // Bytes that are no UTF-8 (a lone C1 introducer, a cut sequence, an overlong slash) and a C1
  // control written as UTF-8.
  RawClient invalid(server_->Port(), "127.0.0.6");
  // The literal is split after the first byte because "\x9B2J" would be read as a single hex
  // escape taking in the 2.
  invalid.Send("GET /\x9B" "2J\xD0\xC0\xAF\xC2\x9B? HTTP/1.1\r\nHost: producer\r\nConnection: close\r\n\r\n");
  invalid.ReadAll(5s);
  RawClient badDate(server_->Port(), "127.0.0.5");
  badDate.Send("GET /includes/dictupdgz.php?count=1&date=2008 HTTP/1.1\r\nHost: producer\r\nConnection: close\r\n\r\n");
  // A date with no time part is refused with 400.
  EXPECT_TRUE(badDate.ReadAll(5s).starts_with("HTTP/1.1 400"));
  // Gives the server time to add its line for the last request before the log is read.
  std::this_thread::sleep_for(200ms);
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 3u);
  for (const std::string& line : log) {
    // Every byte below 0x20 or from 0x7F up must appear escaped, not raw.
    EXPECT_FALSE(std::ranges::any_of(line, [](unsigned char c) { return c < 0x20 || c >= 0x7F; })) << line;
  }
  EXPECT_NE(log[0].find(" 127.0.0.4 GET /\\x1B]0;owned\\x07\\x1B[2J?date=%1B 404 "), std::string::npos) << log[0];
  // The invalid bytes are escaped one by one, while the two-byte sequence for the C1 control shows
  // as a single escape of its code point.
  EXPECT_NE(log[1].find(" 127.0.0.6 GET /\\x9B2J\\xD0\\xC0\\xAF\\x9B? 404 "), std::string::npos) << log[1];
  EXPECT_NE(log[2].find(" 127.0.0.5 GET /includes/dictupdgz.php?count=1&date=2008 400 "), std::string::npos) << log[2];
}

TEST_F(ServerAttacksTest, ADateIsAnsweredWithEverythingPublishedFromTwoDaysBeforeIt) {
  {
    store::Database database;
    database.Open(file_.string());
    // Published late in the producer's day; a reader east of it already has the next date.
    producer::PublishKeys(database, {}, {7}, text::EncodeDateTime({.year = 2026, .month = 12, .day = 10, .hour = 23}));
  }
  Start();
  httplib::Client client = server_->Client();
  const struct {
    const char* date;
    const char* count;
  } cases[] = {{"2026-12-10", "1"}, {"2026-12-11", "1"}, {"2026-12-12", "1"}, {"2026-12-13", "0"}};
  for (const auto& c : cases) {
    // "%20" is the encoded space between the date and the time.
    const auto reply = client.Get(std::string("/includes/dictupdgz.php?date=") + c.date + "%2000:00:00&count=1");
    ASSERT_TRUE(reply) << c.date;
    EXPECT_EQ(exchange::SplitUpdateCountReply(reply->body).count, c.count) << c.date << ": " << reply->body;
  }
}

}  // namespace
