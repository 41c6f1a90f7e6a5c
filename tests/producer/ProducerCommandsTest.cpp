// The editors' commands as typed, on a real producer database, and the executable's serve.
#include "producer/ProducerCommands.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <fstream>
#include <sstream>
#include <thread>

#include "exchange/ChangesUpload.h"
#include "producer/ChangeSets.h"
#include "store/Database.h"
#include "store/Query.h"
#include "tests/producer/ProducerTesting.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Processes.h"
#include "tests/producer/RawClient.h"

namespace {

using testing_support::ansi;

// The exit status of a command and what it wrote to each stream.
struct Said {
  int status;
  std::string out;
  std::string err;
};

class ProducerCommandsTest : public ::testing::Test {
 protected:
  // Every command gets the test's own database file put in front of its words; words is taken by
  // value so the caller's list is left as it was.
  Said Run(std::vector<std::string> words) {
    words.insert(words.begin(), {"--database", Database()});
    std::ostringstream out, err;
    const int status = producer::RunProducerCommand(words, out, err);
    return {status, out.str(), err.str()};
  }
  std::string Database() const { return (dir_.path() / "P.FDB").string(); }
  // Two categories and one term in each, so importing the script reports 2 categories and 2 terms;
  // the term with id 2 is the one the change sets below edit.
  std::string Script() const {
    const std::filesystem::path script = dir_.path() / "handbook.sql";
    std::ofstream(script) << "insert into SECTIONS (SECTION_UID, SECTION_NAME) values (0, \"Общие\");\n"
                             "insert into SECTIONS (SECTION_UID, SECTION_NAME) values (3, \"Пульмонология\");\n"
                             "insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, SECTION_UID) values (1, \"Анамнез\", 0);\n"
                             "insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, SECTION_UID) values (2, \"Бронхит\", 3);\n";
    return script.string();
  }

  testing_support::TempDir dir_;
};

TEST_F(ProducerCommandsTest, AnEditorImportsReviewsAndDecides) {
  EXPECT_EQ(Run({"import", Script()}).out, "published 2 categories and 2 terms\n");
  EXPECT_EQ(Run({"changes"}).out, "no change sets to review\n");
  {
    store::Database database;
    database.Open(Database());
    // Set 1 has two terms: the first edits published term 2, the second has no id and so is a new
    // term.
    producer::StoreChangeSet(database, "192.0.2.7", text::EncodeDateTime({.year = 2026, .month = 12, .day = 10, .hour = 9}),
                             {{2, ansi("Бронхит острый"), ansi("греч."), ansi("Текст\r\nвторой строкой")},
                              {std::nullopt, ansi("Трахеит"), "", ""}});
  }
  // A set's heading gives its number, the time received and the sender. Each term is numbered
  // within its set, "+ edits N" or "* new"; origin is listed only when not empty, and the text is
  // split at each CRLF, one indented line each.
  EXPECT_EQ(Run({"changes"}).out,
            "set 1  received 10-DEC-2026 9:00:00 from 192.0.2.7\n"
            "  1  + edits 2  Бронхит острый\n"
            "       origin: греч.\n"
            "       Текст\n"
            "       второй строкой\n"
            "  2  * new  Трахеит\n");

  // Accepting the whole set needs a category for its new term, so it is refused with status 1 and
  // a message naming --category.
  const Said refused = Run({"accept", "1"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--category"), std::string::npos) << refused.err;
  // Only term 1 of set 1, the edit: it takes the place of published term 2.
  EXPECT_EQ(Run({"accept", "1", "1"}).out, "term 1 replaces published term 2\n");
  // Term 2, the only one left undecided, becomes term 3, the next id after the two imported terms.
  EXPECT_EQ(Run({"accept", "1", "--category", "3"}).out, "term 2 published as new term 3\n");
  EXPECT_EQ(Run({"changes"}).out, "no change sets to review\n");
  // A set with every term decided drops out of "changes" but stays in "changes --all", with each
  // decision and the id a new term got.
  EXPECT_NE(Run({"changes", "--all"}).out.find("  2  * new  Трахеит  [accepted] as 3\n"), std::string::npos);
  // Status 1, not the usage status 2: the words are right but the term was decided already.
  EXPECT_EQ(Run({"reject", "1", "2"}).status, 1) << "decided already";

  // Without --term or --category nothing is published.
  EXPECT_EQ(Run({"publish"}).out, "published 0 categories and 0 terms\n");
  // --term and --category may each be given more than once: one category and two terms here.
  EXPECT_EQ(Run({"publish", "--term", "1", "--category", "0", "--term", "3"}).out,
            "published 1 categories and 2 terms\n");
  // An unknown term id is a failure, status 1, not a usage error.
  EXPECT_EQ(Run({"publish", "--term", "99"}).status, 1);
}

TEST_F(ProducerCommandsTest, AMistypedCommandSaysHowToTypeIt) {
  // Each case is a usage error: no command, an unknown one, a missing argument or option value, a
  // word that is not a number, ports out of range (99999, 0, -1), zero threads, or words a command
  // does not take.
  const std::vector<std::vector<std::string>> mistyped = {
      {}, {"launch"}, {"accept"}, {"accept", "one"}, {"publish", "--term"}, {"changes", "--some"}, {"import"},
      {"serve", "--port"},
      {"serve", "--port", "99999"}, {"serve", "--port", "0"}, {"serve", "--port", "-1"}, {"serve", "stray"},
      {"serve", "--threads", "0"}, {"publish", "17"}, {"changes", "1"}, {"import", "a.sql", "b.sql"},
  };
  for (const auto& words : mistyped) {
    const Said said = Run(words);
    EXPECT_EQ(said.status, 2) << testing::PrintToString(words);
    EXPECT_NE(said.err.find("usage: korvand-producer"), std::string::npos) << testing::PrintToString(words);
  }
}

TEST_F(ProducerCommandsTest, HelpPrintsTheUsage) {
  // Each of the three spellings exits 0 with the usage on standard output and nothing on standard
  // error, unlike the mistyped commands' status 2 with the usage on standard error.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(producer::RunProducerCommand(words, out, err), 0) << words[0];
    EXPECT_TRUE(out.str().starts_with("usage: korvand-producer")) << words[0] << ": " << out.str();
    EXPECT_EQ(err.str(), "") << words[0];
  }
}

// A set of many long texts is listed a line or two a term, each text shortened, with its length.
TEST_F(ProducerCommandsTest, ChangesShortensLongTextsAndListsOnlyUndecidedSets) {
  Run({"import", Script()});
  {
    store::Database database;
    database.Open(Database());
    const text::DateTime at = text::EncodeDateTime({.year = 2026, .month = 12, .day = 10, .hour = 9});
    // Set 1 is there to be rejected, so only set 2 is left undecided.
    producer::StoreChangeSet(database, "192.0.2.7", at, {{std::nullopt, "Decided", "", ""}});
    // The origin is 2000 characters; the text is 100000 characters, a CRLF and "last".
    producer::StoreChangeSet(database, "192.0.2.8", at,
                             {{std::nullopt, "Long", std::string(2000, 'o'), std::string(100000, 'd') + "\r\nlast"}});
  }
  EXPECT_EQ(Run({"reject", "1"}).out, "rejected 1 terms\n");
  const std::string listed = Run({"changes"}).out;
  // Each text is cut to its first 200 characters with an ellipsis and its full length: 100000 + 2
  // for the CRLF + 4 for "last" gives 100006, and the cut text's second line is not listed.
  EXPECT_EQ(listed, "set 2  received 10-DEC-2026 9:00:00 from 192.0.2.8\n"
                    "  1  * new  Long\n"
                    "       origin: " + std::string(200, 'o') + "… (2000 characters)\n"
                    "       " + std::string(200, 'd') + "… (100006 characters)\n");
  // The rejected set is still listed with --all.
  EXPECT_NE(Run({"changes", "--all"}).out.find("set 1  received"), std::string::npos);
}

TEST_F(ProducerCommandsTest, ADatabaseOptionWithoutItsValueSaysSo) {
  std::ostringstream out, err;
  // --database as the last word has no value: status 2 with a message that says which option lacks
  // it.
  EXPECT_EQ(producer::RunProducerCommand({"--database"}, out, err), 2);
  EXPECT_NE(err.str().find("missing value for --database"), std::string::npos) << err.str();
}

TEST_F(ProducerCommandsTest, OutsideTextIsListedOnItsOwnLineWithControlCharactersEscaped) {
  Run({"import", Script()});
  {
    store::Database database;
    database.Open(Database());
    // Sender, title and text carry escape sequences, a BEL and CRLFs; the title's second line is
    // written to look like a listing line of its own.
    producer::StoreChangeSet(database, "192.0.2.7\x1b[2J",
                             text::EncodeDateTime({.year = 2026, .month = 12, .day = 10, .hour = 9}),
                             {{2, "A\x1b]0;owned\x07\r\n  2  * new  Forged", "", "line\x1b[2J\r\nnext"}});
  }
  // Each control byte is shown as \x and two uppercase hex digits. The CRLF in the title is
  // escaped too, so the forged line stays on the title's line; the text's CRLF still splits it
  // into two listed lines.
  EXPECT_EQ(Run({"changes"}).out,
            "set 1  received 10-DEC-2026 9:00:00 from 192.0.2.7\\x1B[2J\n"
            "  1  + edits 2  A\\x1B]0;owned\\x07\\x0D\\x0A  2  * new  Forged\n"
            "       line\\x1B[2J\n"
            "       next\n");
}

// The paths go to the shell as $0 to $3, not inside the script text, so spaces or quotes in them
// need no escaping. exec makes the producer take the shell's process, so the pid returned is the
// producer's, and its standard error goes to the log file.
pid_t SpawnServe(const std::string& database, int port, const std::string& log) {
  const testing_support::SpawnArguments arguments(
      {"/bin/sh", "-c", "exec \"$0\" --database \"$1\" serve --port \"$2\" 2>\"$3\"", KORVAND_PRODUCER, database,
       std::to_string(port), log},
      {});
  pid_t pid = 0;
  // -1 on a failed spawn; callers check for a positive pid.
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, arguments.Argv(), arguments.Envp()) != 0) return -1;
  return pid;
}

// The first count the server gives, asked for until it listens.
std::optional<std::string> FirstCount(httplib::Client& client) {
  // Up to 300 tries 100 ms apart, about 30 s; the Get result is empty while nothing listens on the
  // port.
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (const auto reply = client.Get("/includes/dictupdgz.php?date=2008-12-29%2000:00:00&count=1")) return reply->body;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

// Whatever the clients do, each of the ending signals ends serve within 2 s; meanwhile the
// editors' commands say that serve holds the file.
TEST(ProducerExecutableTest, EachEndingSignalStopsServeWithin2sWhateverTheClientsDo) {
  // Each signal gets its own temporary database and its own producer process.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    testing_support::TempDir dir;
    const std::string database = producer_testing::MakeProducerDatabase(dir).string();
    const int port = testsupport::UnusedLoopbackPort();
    const pid_t pid = SpawnServe(database, port, (dir.path() / "serve.log").string());
    ASSERT_GT(pid, 0);
    httplib::Client client("127.0.0.1", port);
    ASSERT_TRUE(FirstCount(client));

    std::vector<std::unique_ptr<producer_testing::RawClient>> clients;
    // Twenty more connections are held open while the signal comes.
    for (int i = 0; i < 20; ++i) clients.push_back(std::make_unique<producer_testing::RawClient>(port));
    // One request stops partway through its headers and one body stops after 2 of 100000 declared
    // bytes, so threads are busy waiting on clients.
    clients[0]->Send("GET /includes/dictupdgz.php?date=2008-12-29%2000:00:00&count=1 HTTP/1.1\r\nHost: x\r\nX-Slow: ");
    clients[1]->Send("POST /includes/dictadd.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n--");

    std::ostringstream out, err;
    // While serve holds the file, publish fails with status 1 and a single line that says what to
    // do.
    EXPECT_EQ(producer::RunProducerCommand({"--database", database, "publish"}, out, err), 1);
    EXPECT_NE(err.str().find("stop serve, or put the database on a Firebird server"), std::string::npos) << err.str();
    EXPECT_EQ(std::ranges::count(err.str(), '\n'), 1) << "one line: " << err.str();

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(pid, signal), 0);
    // Exit code 0 within 2 s: an ending signal counts as a normal stop.
    EXPECT_EQ(testing_support::ExitCodeWithin(pid, std::chrono::seconds(2)), 0) << "still serving 2 s after the signal";
    // SIGKILL only cleans up a process that did not stop; the 3 s bound below includes that wait.
    testing_support::EndProcess(pid, SIGKILL, std::chrono::seconds(5));
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(3));
  }
}

// A large set being stored when the signal comes is rolled back: serve still ends within 2 s, and
// the reader, with no "OK", keeps its marks and sends the set again.
TEST(ProducerExecutableTest, AnEndingSignalWhileALargeSetIsStoredRollsItBackWithin2s) {
  testing_support::TempDir dir;
  const std::string database = producer_testing::MakeProducerDatabase(dir).string();
  const int port = testsupport::UnusedLoopbackPort();
  const pid_t pid = SpawnServe(database, port, (dir.path() / "serve.log").string());
  ASSERT_GT(pid, 0);
  httplib::Client client("127.0.0.1", port);
  ASSERT_TRUE(FirstCount(client));

  std::vector<store::TermRecord> terms;
  // As many terms as the upload bound allows: storing them takes longer than any machine needs to
  // read and check them, so the signal comes before the commit.
  for (int i = 0; i < 140000; ++i)
    terms.push_back({1000000 + i, "term " + std::to_string(i), "", "text", 0, store::ChangeMark::CreatedLocally});
  const std::string boundary = "--------121026132005123";
  const std::string form = exchange::ChangesUploadBody(boundary, producer_testing::ChangeDocument(terms));
  producer_testing::RawClient upload(port);
  upload.Send("POST /includes/dictadd.php HTTP/1.1\r\nHost: x\r\nContent-Type: " +
              exchange::ChangesUploadContentType(boundary) + "\r\nContent-Length: " + std::to_string(form.size()) +
              "\r\nConnection: close\r\n\r\n" + form);
  // Received whole; checked or being stored by now, never committed yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(testing_support::ExitCodeWithin(pid, std::chrono::seconds(2)), 0) << "still serving 2 s after the signal";
  // Up to 30 s to end a process that outlived the 2 s bound.
  testing_support::EndProcess(pid, SIGKILL, std::chrono::seconds(30));
  const auto took = std::chrono::steady_clock::now() - sent;
  EXPECT_LT(took, std::chrono::seconds(3)) << std::chrono::duration<double>(took).count() << " s";
  const std::string reply = upload.ReadAll(std::chrono::seconds(1));
  // No "OK" body after the headers: the reader is not told the set was stored.
  EXPECT_EQ(reply.find("\r\n\r\nOK"), std::string::npos) << reply.substr(0, 200);
  // No set in the database: the storing was rolled back, not committed in part.
  EXPECT_TRUE(producer_testing::ReceivedSets(database).empty()) << "rolled back";
}

// The front is named by its address: a name would never match a connection's address.
TEST(ProducerExecutableTest, AFrontNamedOtherwiseThanByItsAddressIsRefused) {
  // Two names and two malformed addresses; each must make serve exit with status 2 and a log
  // message naming --front.
  for (const char* front : {"localhost", "proxy.example.org", "127.0.0", "::1x"}) {
    testing_support::TempDir dir;
    const std::string database = producer_testing::MakeProducerDatabase(dir).string();
    const std::string log = (dir.path() / "serve.log").string();
    const testing_support::SpawnArguments arguments(
        {"/bin/sh", "-c", "exec \"$0\" --database \"$1\" serve --port \"$2\" --front \"$3\" 2>\"$4\"", KORVAND_PRODUCER,
         database, std::to_string(testsupport::UnusedLoopbackPort()), front, log},
        {});
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, arguments.Argv(), arguments.Envp()), 0);
    EXPECT_EQ(testing_support::ExitCodeWithin(pid, std::chrono::seconds(5)), 2) << front;
    testing_support::EndProcess(pid, SIGKILL, std::chrono::seconds(5));
    // What serve wrote to standard error, through the shell's redirection.
    std::ifstream in(log);
    std::ostringstream said;
    said << in.rdbuf();
    EXPECT_NE(said.str().find("--front"), std::string::npos) << front << ": " << said.str();
  }
}

// The executable on a database that does not exist yet: it makes one with the demo handbook and
// serves it until told to stop.
TEST(ProducerExecutableTest, ServeOnANewDatabaseServesTheDemoHandbookUntilSignalled) {
  testing_support::TempDir dir;
  // NEW.FDB does not exist when serve starts.
  const std::string database = (dir.path() / "NEW.FDB").string();
  const int port = testsupport::UnusedLoopbackPort();
  const std::string log = (dir.path() / "serve.log").string();
  const pid_t pid = SpawnServe(database, port, log);
  httplib::Client client("127.0.0.1", port);
  const std::optional<std::string> countReply = FirstCount(client);
  // The 30 s are FirstCount's tries.
  ASSERT_TRUE(countReply) << "no answer within 30 s";

  // A second demo handbook, built apart, gives the number of terms to expect.
  testing_support::TempDir demoDir;
  store::Database demo;
  demo.Open(testing_support::MakeDemoHandbookDatabase(demoDir).string());
  store::Query terms(demo);
  terms.SetSQL("select count(*) as N from EUPHEMIZMS");
  terms.Open();
  // The count reply begins with the number of terms and a '|', the demo handbook having all its
  // terms published since that date.
  EXPECT_TRUE(countReply->starts_with(terms.FieldByName("N").AsString() + "|")) << *countReply;

  const auto download = client.Get("/includes/dictupdgz.php?date=2008-12-29%2000:00:00", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(download);

  // SIGTERM ends serve with exit code 0 within 10 s.
  EXPECT_EQ(testing_support::EndProcess(pid, SIGTERM, std::chrono::seconds(10)), 0);
  std::ifstream in(log);
  std::ostringstream said;
  said << in.rdbuf();
  // The startup line names the database path and the address served.
  EXPECT_NE(said.str().find("serving " + database + " on http://127.0.0.1:" + std::to_string(port)), std::string::npos)
      << said.str();
  EXPECT_NE(said.str().find("GET /includes/dictupdgz.php?date=2008-12-29%2000:00:00&count=1 200"), std::string::npos)
      << "one line a request";
  // A download's log line ends with the number of body bytes sent.
  EXPECT_NE(said.str().find("GET /includes/dictupdgz.php?date=2008-12-29%2000:00:00 200 " +
                            std::to_string(download->body.size()) + "\n"),
            std::string::npos)
      << "the bytes a download sent";
  // The log's last line is "stopped".
  EXPECT_TRUE(said.str().ends_with("stopped\n")) << said.str();
}

}  // namespace
