// The server behind the front configuration of packaging/nginx, on a private nginx on 127.0.0.1:
// a reader's exchange goes through unchanged (no compression, no Content-Encoding, "OK" and the
// count byte for byte, the gzip stream itself), and the server sees the reader's own address.
#include <gtest/gtest.h>
#include <spawn.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "exchange/ChangesUpload.h"
#include "exchange/UpdateBody.h"
#include "exchange/UpdateCheck.h"
#include "exchange/UpdateDigest.h"
#include "producer/ChangeSets.h"
#include "store/Database.h"
#include "tests/producer/ProducerTesting.h"
#include "tests/producer/RawClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Processes.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kNginx = "/usr/sbin/nginx";
// The folder is taken from the source tree, so the proxy include below is the file as it is kept
// there, not a copy made for the test.
const std::filesystem::path kFrontConfiguration = std::filesystem::path(HANDBOOK_SOURCE_DIR) / "packaging/nginx";

// head holds the status line and headers up to and including the last header's CRLF; body is
// everything after the blank line.
struct Reply {
  std::string head;
  std::string body;
};

// An exchange with the front from `from`, as a reader that has downloaded once sends it.
Reply Exchange(int port, const char* from, const std::string& request) {
  producer_testing::RawClient client(port, from);
  client.Send(request);
  // Connection: close in every request lets the server end the stream; the 10 s bound only covers
  // a front that never answers.
  const std::string all = client.ReadAll(10s);
  const std::size_t end = all.find("\r\n\r\n");
  // With no blank line there is no body to split off: a refused connection gives an empty head,
  // which Started takes as "not yet".
  if (end == std::string::npos) return {all, ""};
  // For "HTTP/1.1 200 OK\r\nA: b\r\n\r\nxy", end points at the first CR of the blank line; end + 2
  // keeps "A: b\r\n" in the head and end + 4 starts the body at "xy".
  return {all.substr(0, end + 2), all.substr(end + 4)};
}

std::string Get(const std::string& target) {
  // Accept-Encoding names gzip, so the front's own "gzip on" would compress the reply unless the
  // readers' locations turn it off.
  return "GET " + target + " HTTP/1.1\r\nHost: handbook.example.org\r\nAccept: text/html, */*\r\n"
         "Accept-Encoding: compress; q=.5, gzip\r\nConnection: close\r\n\r\n";
}

// A private nginx: its own prefix, configuration, pid file, logs and temporary folders.
class PrivateNginx {
 public:
  // The port is chosen before the configuration is written, since the listen line needs it.
  PrivateNginx(const testing_support::TempDir& dir, int producerPort) : port_(testsupport::UnusedLoopbackPort()) {
    const std::string prefix = dir.path().string();
    const std::string proxy = (kFrontConfiguration / "korvand-producer-proxy.conf").string();
    // Every path nginx writes to sits under the temporary prefix. daemon off and master_process
    // off keep the served requests in the spawned process itself, so pid_ is the one process to
    // stop.
    std::ofstream(dir.path() / "nginx.conf")
        << "daemon off;\nmaster_process off;\npid " << prefix << "/nginx.pid;\nerror_log " << prefix << "/error.log;\n"
        << "events { worker_connections 64; }\nhttp {\n  access_log " << prefix << "/access.log;\n"
        << "  client_body_temp_path " << prefix << "/body;\n  proxy_temp_path " << prefix << "/proxy;\n"
        << "  fastcgi_temp_path " << prefix << "/fastcgi;\n  uwsgi_temp_path " << prefix << "/uwsgi;\n"
        << "  scgi_temp_path " << prefix << "/scgi;\n"
        // Compression on for everything else, as many sites have it: the readers' paths turn it off.
        << "  gzip on;\n  gzip_min_length 1;\n  gzip_types application/octet-stream text/plain;\n"
        << "  upstream korvand_producer { server 127.0.0.1:" << producerPort << "; keepalive 4; }\n"
        << "  limit_conn_zone $binary_remote_addr zone=korvand_per_address:1m;\n"
        << "  server {\n    listen 127.0.0.1:" << port_ << ";\n"
        << "    location = /includes/dictupdgz.php { include " << proxy << "; }\n"
        << "    location = /includes/dictadd.php { include " << proxy << "; }\n  }\n}\n";
    // -e names the error log before the configuration is read, so even a failure to parse it lands
    // in the temporary folder that the test's message points to.
    const testing_support::SpawnArguments arguments(
        {kNginx, "-p", prefix, "-c", prefix + "/nginx.conf", "-e", prefix + "/error.log"}, {});
    // On a failed spawn pid_ stays -1, which makes Started return false at once and the destructor
    // do nothing.
    if (posix_spawn(&pid_, kNginx, nullptr, nullptr, arguments.Argv(), arguments.Envp()) != 0) pid_ = -1;
  }
  ~PrivateNginx() {
    // SIGQUIT asks nginx for a graceful stop.
    if (pid_ > 0) testing_support::EndProcess(pid_, SIGQUIT, 5s);
  }
  // True once it answers.
  bool Started() const {
    // Up to 100 tries 100 ms apart, about 10 s. Any reply head counts, whatever its status,
    // because the request goes through nginx to the producer and only listening is being asked.
    for (int attempt = 0; attempt < 100 && pid_ > 0; ++attempt) {
      if (!Exchange(port_, "127.0.0.1", Get("/includes/dictupdgz.php?date=2019-12-31%2000:00:00&count=1")).head.empty())
        return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  int Port() const { return port_; }

 private:
  int port_;
  pid_t pid_ = -1;
};

TEST(FrontTest, AReadersExchangeGoesThroughTheFrontUnchangedWithTheReadersAddress) {
  if (!std::filesystem::exists(kNginx))
    GTEST_SKIP() << kNginx << " is not installed (apt-get install nginx-light): the front's configuration is not tried";
  testing_support::TempDir dir;
  const std::filesystem::path file = producer_testing::MakeProducerDatabase(dir);
  std::mutex logMutex;
  std::vector<std::string> log;
  producer::ServerOptions options;
  options.trustedFront = "127.0.0.1";
  // The server calls log from its own threads, hence the mutex here and when the test reads the
  // lines at the end.
  options.log = [&](const std::string& line) {
    const std::lock_guard lock(logMutex);
    log.push_back(line);
  };
  producer_testing::RunningProducer server(file, options);
  // nginx is started after the producer because its upstream line needs the producer's port.
  const PrivateNginx nginx(dir, server.Port());
  ASSERT_TRUE(nginx.Started()) << "see " << (dir.path() / "error.log");

  // A count request from the reader's address; "3" is the count the producer database made by
  // MakeProducerDatabase holds since that date.
  const Reply count = Exchange(nginx.Port(), "127.0.0.2", Get("/includes/dictupdgz.php?date=2019-12-31%2000:00:00&count=1"));
  EXPECT_TRUE(count.head.starts_with("HTTP/1.1 200")) << count.head;
  EXPECT_EQ(count.head.find("Content-Encoding"), std::string::npos) << count.head;
  const exchange::UpdateCount counted = exchange::SplitUpdateCountReply(count.body);
  EXPECT_EQ(counted.count, "3") << count.body;

  const Reply download = Exchange(nginx.Port(), "127.0.0.2", Get("/includes/dictupdgz.php?date=2019-12-31%2000:00:00"));
  EXPECT_EQ(download.head.find("Content-Encoding"), std::string::npos) << download.head;
  // The size the count reply announces equals the bytes received only if nothing between changed
  // the body.
  EXPECT_EQ(std::to_string(download.body.size()), counted.size) << "the size the count told";
  // The body starts with the gzip header bytes: the producer's own stream, not unpacked by the
  // front.
  EXPECT_TRUE(download.body.starts_with("\x1f\x8b")) << "the gzip stream itself";
  // Unpacking and checking the digest shows the stream arrived whole.
  EXPECT_TRUE(exchange::SplitUpdateDigest(exchange::UnpackUpdateBody(download.body)).Verified());

  const std::string boundary = "--------121026132005123";
  const std::string form = exchange::ChangesUploadBody(
      boundary, producer_testing::ChangeDocument({{2, "Bronchitis", "", "Text", 3, store::ChangeMark::EditedLocally}}));
  // The upload names gzip as well, so a compressed "OK" would show in the head.
  const Reply upload = Exchange(
      nginx.Port(), "127.0.0.2",
      "POST /includes/dictadd.php HTTP/1.1\r\nHost: handbook.example.org\r\nAccept-Encoding: compress; q=.5, gzip\r\n"
      "Content-Type: " + exchange::ChangesUploadContentType(boundary) + "\r\nContent-Length: " +
          std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n" + form);
  EXPECT_TRUE(upload.head.starts_with("HTTP/1.1 200")) << upload.head;
  EXPECT_EQ(upload.head.find("Content-Encoding"), std::string::npos) << upload.head;
  EXPECT_EQ(upload.body, "OK");

  store::Database database;
  database.Open(file.string());
  const std::vector<producer::ChangeSetRow> sets = producer::ReadChangeSets(database, false);
  // Exactly one set: the upload was stored once.
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].sender, "127.0.0.2") << "the reader's address, not the front's";
  const std::lock_guard lock(logMutex);
  ASSERT_FALSE(log.empty());
  // The last log line names the reader's address, the request, status 200 and 2, the bytes of the
  // "OK" body.
  EXPECT_NE(log.back().find(" 127.0.0.2 POST /includes/dictadd.php 200 2"), std::string::npos) << log.back();
}

}  // namespace
