/*
 * Shared fixtures for the producer tests: a producer database imported once from a small handbook
 * and copied into each test's folder, a server run on a loopback port in its own thread, and
 * helpers to build, post and read back change sets. MakeProducerDatabase keeps its template in
 * function-local statics, so only the first call pays for creating and importing and later calls
 * only copy a file. RunningProducer binds before it starts the listening thread and blocks until
 * the server reports running; its destructor stops the server before joining that thread.
 * ReceivedSets opens its own attachment to the file, apart from any the server holds.
 */
#include "tests/producer/ProducerTesting.h"

#include <chrono>
#include <csignal>
#include <stdexcept>

#include "exchange/ChangeDocument.h"
#include "exchange/ChangesUpload.h"
#include "producer/ChangeSets.h"
#include "producer/ProducerDatabase.h"
#include "producer/Publishing.h"
#include "store/Database.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace producer_testing {
namespace {

// The server refuses an oversized body before it has all been sent and closes the connection: the
// test's client then gets a failed send, not a signal that ends the test program.
const bool kSigpipeIgnored = [] {
  // Runs once during static initialization, because the lambda is called in a namespace-scope
  // constant's initializer, so the setting is in force before any test opens a connection.
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}();

}  // namespace

// Fixed time given to the template's import: PublishingTest asks for updates since a moment before
// it to get the whole handbook, and since a much later moment to get none of it.
text::DateTime LongAgo() { return text::EncodeDateTime({.year = 2020, .month = 1, .day = 1, .hour = 9}); }

std::filesystem::path MakeProducerDatabase(const testing_support::TempDir& dir) {
  // Making one takes a second (schema, tables, forced writes); a copy a hundredth of that.
  static const testing_support::TempDir templateDir;
  // Both statics live to the end of the test program: the lambda runs on the first call only, and
  // templateDir keeps the finished file for every later copy.
  static const std::filesystem::path made = [] {
    const std::filesystem::path source = testing_support::MakeHandbookDatabase(templateDir, SmallHandbook(), "SOURCE.GDB");
    const std::filesystem::path file = templateDir.path() / "PRODUCER.FDB";
    store::Database database;
    // The schema must exist before ImportHandbook fills it from the handbook file built just
    // above.
    producer::CreateProducerDatabase(database, file.string());
    producer::ImportHandbook(database, source, LongAgo());
    return file;
  }();
  const std::filesystem::path file = dir.path() / "PRODUCER.FDB";
  // copy_file with default options throws if the target already exists, so one TempDir can hold
  // only one producer database made by this function.
  std::filesystem::copy_file(made, file);
  return file;
}

// Tests rely on these keys: terms 1, 2 and 7 in sections 0 and 3.
std::vector<std::string> SmallHandbook() {
  using testing_support::SectionLine;
  using testing_support::TermLine;
  return {SectionLine(0, "Общие термины"), SectionLine(3, "Пульмонология"),
          TermLine(1, "Анамнез", "греч. anamnesis", "Сведения о болезни.", 0),
          TermLine(2, "Бронхит", "", "Воспаление бронхов.", 3), TermLine(7, "Астма", "", "Приступы удушья.", 3)};
}

// Whatever the caller set, the server listens on loopback only and on port 0, which lets the
// system choose a free port that Bind then returns.
producer::ServerOptions RunningProducer::With(producer::ServerOptions options) {
  options.address = "127.0.0.1";
  options.port = 0;
  return options;
}

RunningProducer::RunningProducer(const std::filesystem::path& database, producer::ServerOptions options)
    : server_(database.string(), With(std::move(options))) {
  // Binding before the thread starts makes port_ valid as soon as the constructor returns, even
  // before Listen has run.
  port_ = server_.Bind();
  thread_ = std::thread([this] { server_.Listen(); });
  // Polls every 2 ms for up to 10 seconds, so a test's first request never reaches a server that
  // is not yet accepting.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_.IsRunning()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the producer's server did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

RunningProducer::~RunningProducer() {
  // Stop has to come first: it makes Listen return, and joining before it would wait for ever.
  server_.Stop();
  thread_.join();
}

std::string RunningProducer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

httplib::Client RunningProducer::Client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(std::chrono::seconds(20));
  return client;
}

std::string ChangeDocument(const std::vector<store::TermRecord>& terms) {
  return exchange::JoinChangeDocument(exchange::ChangeDocumentLines(terms));
}

httplib::Result PostChanges(httplib::Client& client, const std::string& document) {
  const std::string boundary = exchange::ChangesUploadBoundary();
  return client.Post(std::string(exchange::kChangesUploadPath), exchange::ChangesUploadBody(boundary, document),
                     exchange::ChangesUploadContentType(boundary).c_str());
}

std::vector<std::vector<exchange::ReceivedTerm>> ReceivedSets(const std::filesystem::path& file) {
  store::Database database;
  database.Open(file.string());
  std::vector<std::vector<exchange::ReceivedTerm>> sets;
  // One inner vector per stored set, in the order ReadChangeSets returns them, with each term cut
  // down to the four fields the tests compare.
  for (const producer::ChangeSetRow& set : producer::ReadChangeSets(database, false)) {
    sets.emplace_back();
    for (const producer::ReceivedTermRow& term : set.terms)
      sets.back().push_back({term.uid, term.title, term.etiology, term.description});
  }
  return sets;
}

}  // namespace producer_testing
