// The server when its database connection breaks (as when a database server restarts) and when it
// is killed in the middle of a stream of uploads.
#include <gtest/gtest.h>
#include <spawn.h>

#include <csignal>
#include <random>
#include <set>
#include <thread>

#include "exchange/ChangesUpload.h"
#include "exchange/UpdateCheck.h"
#include "producer/ChangeSets.h"
#include "store/Database.h"
#include "store/SqlExecutor.h"
#include "tests/producer/ProducerTesting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Processes.h"

namespace {

using namespace std::chrono_literals;

// The update-count query serves both as the readers' request and, in the kill test, as the probe
// that the server is up; SplitUpdateCountReply takes the count out of the reply, "3" for the
// database made here.
constexpr const char* kCount = "/includes/dictupdgz.php?date=2019-12-31%2000:00:00&count=1";

// Readers keep getting the kept update meanwhile; the upload that finds the connection gone gets
// 503, the next is stored.
TEST(ServerRecoveryTest, ALostDatabaseConnectionGives503UntilItIsMadeAgainWithoutARestart) {
  testing_support::TempDir dir;
  const std::filesystem::path file = producer_testing::MakeProducerDatabase(dir);
  producer::ServerOptions options;
  options.publicationCheck = 0ms;
  producer_testing::RunningProducer server(file, options);
  httplib::Client client = server.Client();
  const auto before = client.Get(kCount);
  ASSERT_TRUE(before);
  // This count from before the break is the baseline that every read after the break must still
  // give.
  EXPECT_EQ(exchange::SplitUpdateCountReply(before->body).count, "3");

  // Every other attachment ended, as a restarting database server ends them.
  store::Database administrator;
  administrator.Open(file.string());
  store::SqlExecutor end(administrator);
  // Deleting rows of the Firebird monitoring table MON$ATTACHMENTS ends those attachments;
  // excluding current_connection keeps the administrator's own, so the server's connection is the
  // one cut.
  end.SetSQL("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> current_connection");
  end.ExecQuery();
  // The deletion takes effect only once committed.
  administrator.Commit();

  // Three reads after the break must all still give "3", so counts are answered from what the
  // server keeps and not through the lost connection.
  for (int i = 0; i < 3; ++i) {
    const auto reply = client.Get(kCount);
    ASSERT_TRUE(reply);
    EXPECT_EQ(exchange::SplitUpdateCountReply(reply->body).count, "3") << "answered from what is kept";
  }
  std::vector<std::string> replies;
  // Exactly two uploads of the same change: the first meets the dead connection and the second
  // must be stored after the server connects again, so the order of the two replies is what is
  // checked.
  for (int i = 0; i < 2; ++i) {
    const auto upload = producer_testing::PostChanges(
        client, producer_testing::ChangeDocument({{2, "Bronchitis", "", "", 3, store::ChangeMark::EditedLocally}}));
    ASSERT_TRUE(upload);
    // Status and body are joined into one string so a single vector comparison checks both, in
    // order.
    replies.push_back(std::to_string(upload->status) + " " + upload->body);
  }
  EXPECT_EQ(replies, (std::vector<std::string>{"503 the changes could not be stored\n", "200 OK"}))
      << "the upload that found the connection gone, then one connected again";
}

// SIGKILL at a drawn moment of a stream of uploads: every upload answered "OK" is stored.
TEST(ServerRecoveryTest, NoUploadAnsweredOkIsLostWhenTheServerIsKilled) {
  // The fixed seed makes the drawn kill moments the same on every run.
  std::mt19937 draw(21);
  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE(trial);
    testing_support::TempDir dir;
    const std::string database = producer_testing::MakeProducerDatabase(dir).string();
    const int port = testsupport::UnusedLoopbackPort();
    // The shell execs the producer, so the spawned pid becomes the producer itself and SIGKILL
    // reaches it rather than a shell; $0, $1 and $2 are the producer, database and port that
    // follow.
    const testing_support::SpawnArguments arguments(
        {"/bin/sh", "-c", "exec \"$0\" --database \"$1\" serve --port \"$2\" 2>/dev/null", KORVAND_PRODUCER, database,
         std::to_string(port)},
        {});
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, arguments.Argv(), arguments.Envp()), 0);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(5s);
    // Polls up to 300 times, 100 ms apart (about 30 s), for a reply; if none comes the test goes
    // on and the non-empty check later fails.
    for (int attempt = 0; attempt < 300 && !client.Get(kCount); ++attempt) std::this_thread::sleep_for(100ms);

    std::set<std::string> answeredOk;
    std::atomic<bool> sending{true};
    std::thread stream([&] {
      // The main thread clears sending after the kill; the stream also stops after 2000 uploads or
      // at the first upload that gets no reply.
      for (int n = 0; n < 2000 && sending; ++n) {
        const std::string title = "upload " + std::to_string(n);
        const auto reply = producer_testing::PostChanges(
            client, producer_testing::ChangeDocument({{1000000000 + n, title, "", "", 0, store::ChangeMark::CreatedLocally}}));
        if (reply && reply->body == "OK") answeredOk.insert(title);
        else if (!reply) break;
      }
    });
    // draw() % 700 is 0 to 699, so the kill comes 300 to 999 ms after the stream starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + draw() % 700));
    kill(pid, SIGKILL);
    testing_support::EndProcess(pid, 0, 5s);
    sending = false;
    // answeredOk is read only after the join, so the stream thread is no longer writing to it.
    stream.join();

    std::set<std::string> stored;
    // Titles are read straight from the database file once the server is dead, one per received
    // set from its first change.
    for (const auto& set : producer_testing::ReceivedSets(database)) stored.insert(set.at(0).title);
    EXPECT_FALSE(answeredOk.empty()) << "the stream had begun";
    // Only one direction is checked: a stored upload whose "OK" never arrived is allowed.
    for (const std::string& title : answeredOk) EXPECT_TRUE(stored.contains(title)) << title << " answered OK, lost";
  }
}

}  // namespace
