/*
 * The producer's command line. RunProducerCommand takes an optional leading --database and picks
 * the command. Split then checks that command's options and its number of plain arguments before
 * any database is opened. One handler per command writes its report to `out`. Usage errors exit
 * with 2 and print the usage text; database and other errors exit with 1. Serve is the exception:
 * it builds ServerOptions, blocks the ending signals, seeds a new database, and runs
 * ProducerServer, plus the desk when asked, until a signal or the server itself ends it.
 */
#include "producer/ProducerCommands.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "platform/Clock.h"
#include "producer/ChangeSets.h"
#include "producer/ClientAddress.h"
#include "producer/EditorDecisions.h"
#include "producer/HandbookScripts.h"
#include "producer/ProducerDatabase.h"
#include "producer/ProducerServer.h"
#include "producer/Publishing.h"
#include "producer/VisibleText.h"
#include "producer/desk/DeskListener.h"
#include "producer/desk/DeskSite.h"
#include "producer/desk/EditorCommand.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "text/Cp1251.h"

namespace producer {
namespace {

// Caught in RunProducerCommand, where it gives exit code 2 followed by the usage text.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage: korvand-producer [--database NAME] COMMAND [ARGUMENTS]\n"
    "  import FILE                        a handbook database, or a data script ending in .sql\n"
    "  changes [--all]                    received change sets with undecided terms (or all)\n"
    "  accept SET [TERM...] [--category N]\n"
    "  reject SET [TERM...]\n"
    "  publish [--category N]... [--term N]...\n"
    "  serve [--address A] [--port P] [--threads N] [--front A] [--desk [ADDRESS:]PORT]\n"
    "  editor add|password|remove NAME   the desk's editors; the password from the terminal or standard input\n"
    "  --help                             this text\n";

// The whole text must be a decimal int. "12x", "", " 12" and "+12" fail, and so do values outside
// int's range, which from_chars reports as an error.
int Number(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) throw UsageError("not a number: " + VisibleText(text));
  return value;
}

int NumberWithin(const std::string& what, const std::string& text, int low, int high) {
  const int value = Number(text);
  if (value < low || value > high)
    throw UsageError(what + " must be " + std::to_string(low) + " to " + std::to_string(high) + ", not " + text);
  return value;
}

// The arguments after the command: options with one value each, and plain ones in order.
struct Arguments {
  std::vector<std::string> plain;
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> flags;

  // The last occurrence wins. Example: `--port 80 --port 81` gives 81.
  std::optional<std::string> Option(const std::string& name) const {
    std::optional<std::string> value;
    for (const auto& [key, text] : options) {
      if (key == name) value = text;
    }
    return value;
  }
  // Every occurrence, in the order given; each is checked as a number.
  std::vector<int> Numbers(const std::string& name) const {
    std::vector<int> values;
    for (const auto& [key, text] : options) {
      if (key == name) values.push_back(Number(text));
    }
    return values;
  }
  bool Flag(const std::string& name) const { return std::ranges::count(flags, name) > 0; }
};

// `plainLow`..`plainHigh`: how many plain arguments the command takes.
Arguments Split(const std::vector<std::string>& words, const std::vector<std::string>& valued,
                const std::vector<std::string>& flags, std::size_t plainLow = 0, std::size_t plainHigh = SIZE_MAX) {
  Arguments arguments;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Only a leading `--` marks an option; a word such as `-x` is taken as a plain argument.
    if (!word.starts_with("--")) {
      arguments.plain.push_back(word);
    } else if (std::ranges::count(flags, word)) {
      arguments.flags.push_back(word);
    } else if (std::ranges::count(valued, word) && i + 1 < words.size()) {
      // The next word is taken as the value even when it starts with `--`. Example: `--category
      // --term` sets the category text to "--term", which then fails Number.
      arguments.options.emplace_back(word, words[++i]);
    } else if (std::ranges::count(valued, word)) {
      throw UsageError("missing value for " + word);
    } else {
      throw UsageError("unknown option: " + VisibleText(word));
    }
  }
  if (arguments.plain.size() < plainLow) throw UsageError("missing argument");
  // Example: with `plainHigh` 0, a single plain word fails as "stray argument: WORD".
  if (arguments.plain.size() > plainHigh) throw UsageError("stray argument: " + VisibleText(arguments.plain[plainHigh]));
  return arguments;
}

std::string Utf8(const std::string& cp1251) { return text::Cp1251ToUtf8(cp1251); }

// Outside text on one line of the listing, control characters escaped.
std::string Shown(const std::string& cp1251) { return VisibleText(Utf8(cp1251)); }

// A value over several lines as lines of the listing, each indented like the first and shown safely.
std::string Indented(const std::string& cp1251) {
  const std::string text = Utf8(cp1251);
  std::string lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines += VisibleText(std::string_view(text).substr(start, i - start));
    if (i == text.size()) break;
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != text[i]) ++i;
    lines += "\n       ";
    start = i + 1;
  }
  return lines;
}

std::string Said(const PublishedCount& count) {
  std::string said = "published " + std::to_string(count.categories) + " categories and " +
                     std::to_string(count.terms) + " terms";
  // The skipped clause appears only when some terms were skipped.
  if (count.skipped) said += "; skipped " + std::to_string(count.skipped) + " terms with a reader's own key";
  return said + "\n";
}

int Import(store::Database& database, const Arguments& arguments, std::ostream& out) {
  if (arguments.plain.size() != 1) throw UsageError("import needs one file");
  const std::string& file = arguments.plain[0];
  // A name ending in .sql is read whole, in binary, and run as a data script; any other name is
  // imported as a handbook file.
  if (file.ends_with(".sql")) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::ostringstream script;
    script << in.rdbuf();
    out << Said(ImportDataScript(database, script.str(), platform::Now()));
  } else {
    out << Said(ImportHandbook(database, file, platform::Now()));
  }
  return 0;
}

// The listing shows this much of an origin or a description; a term's whole text is the editor's
// to read where it is published.
constexpr std::size_t kListedText = 200;

// A text of the listing, with the whole text's length when it was read shortened.
std::string Listed(const std::string& cp1251, std::size_t wholeLength) {
  // A `wholeLength` greater than the text read means the text was cut. Example: a 950-character
  // description read as 200 ends with "… (950 characters)". In Windows-1251, bytes and characters
  // are the same count.
  std::string listed = Indented(cp1251);
  if (wholeLength > cp1251.size()) listed += "… (" + std::to_string(wholeLength) + " characters)";
  return listed;
}

int Changes(store::Database& database, const Arguments& arguments, std::ostream& out) {
  int listedSet = 0;
  // Without --all, only undecided terms are listed. A set's header line is printed when the set id
  // changes from the previous row, so rows are expected to arrive grouped by set.
  ForEachReceivedTerm(database, !arguments.Flag("--all"), kListedText,
                      [&](const ChangeSetRow& set, const ReceivedTermRow& term) {
    if (set.setId != listedSet) {
      listedSet = set.setId;
      out << "set " << set.setId << "  received " << set.receivedAt << " from " << VisibleText(set.sender) << "\n";
    }
    // A term with a key edits that published term; one without a key is new.
    out << "  " << term.termNo << "  " << (term.uid ? "+ edits " + std::to_string(*term.uid) : "* new") << "  "
        << Shown(term.title);
    if (!term.decision.empty()) out << "  [" << term.decision << "]";
    if (term.publishedUid) out << " as " << *term.publishedUid;
    out << "\n";
    if (!term.etiology.empty()) out << "       origin: " << Listed(term.etiology, term.etiologyLength) << "\n";
    if (!term.description.empty()) out << "       " << Listed(term.description, term.descriptionLength) << "\n";
  });
  // The listing only reads; the commit closes its transaction before returning.
  database.Commit();
  // `listedSet` still being 0 means the callback never ran.
  if (listedSet == 0) out << "no change sets to review\n";
  return 0;
}

// The first plain argument is the set and the rest are term numbers; no term numbers means every
// undecided term of the set.
std::vector<int> SetAndTerms(const Arguments& arguments, int& setId) {
  if (arguments.plain.empty()) throw UsageError("name the change set");
  setId = Number(arguments.plain[0]);
  std::vector<int> terms;
  for (std::size_t i = 1; i < arguments.plain.size(); ++i) terms.push_back(Number(arguments.plain[i]));
  return terms;
}

int Accept(store::Database& database, const Arguments& arguments, std::ostream& out) {
  int setId = 0;
  const std::vector<int> terms = SetAndTerms(arguments, setId);
  std::optional<int> category;
  // --category may be omitted; AcceptChanges requires it only when a term turns out to be new.
  if (const auto text = arguments.Option("--category")) category = Number(*text);
  for (const AcceptedTerm& term : AcceptChanges(database, setId, terms, category, platform::Now())) {
    out << "term " << term.termNo << (term.replaced ? " replaces published term " : " published as new term ")
        << term.publishedUid << "\n";
  }
  return 0;
}

int Reject(store::Database& database, const Arguments& arguments, std::ostream& out) {
  int setId = 0;
  const std::vector<int> terms = SetAndTerms(arguments, setId);
  out << "rejected " << RejectChanges(database, setId, terms) << " terms\n";
  return 0;
}

int Publish(store::Database& database, const Arguments& arguments, std::ostream& out) {
  const std::vector<int> categories = arguments.Numbers("--category");
  const std::vector<int> terms = arguments.Numbers("--term");
  // Without --category or --term, everything unpublished is published; otherwise only the named
  // keys.
  if (categories.empty() && terms.empty()) out << Said(PublishUnpublished(database, platform::Now()));
  else out << Said(PublishKeys(database, categories, terms, platform::Now()));
  return 0;
}

// A file the running server holds cannot be opened by another process of the embedded engine.
void OpenForCommand(store::Database& database, const std::string& name) {
  try {
    OpenProducerDatabase(database, name);
  } catch (const store::DatabaseError& error) {
    if (std::string_view(error.what()).find("already opened") == std::string_view::npos) throw;
    throw std::runtime_error(name + " is held by another process (a running serve?): stop serve, or put the "
                             "database on a Firebird server (--database host:path)");
  }
}

int Serve(const std::string& databaseName, const Arguments& arguments, std::ostream& err) {
  ServerOptions options;
  if (const auto address = arguments.Option("--address")) options.address = *address;
  if (const auto port = arguments.Option("--port")) options.port = NumberWithin("the port", *port, 1, 65535);
  if (const auto threads = arguments.Option("--threads")) options.threads = NumberWithin("--threads", *threads, 1, 64);
  if (const auto front = arguments.Option("--front")) {
    const std::optional<std::string> address = CanonicalAddress(*front);
    if (!address) throw UsageError("--front takes the front's IP address (such as 127.0.0.1), not " + VisibleText(*front));
    options.trustedFront = *address;
  }
  // The signals end the server from a thread of their own; blocked before the pool starts, so no
  // worker takes them.
  sigset_t endings;
  sigemptyset(&endings);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endings, s);
  // The mask is set on this thread before any other is started; threads inherit it, so the three
  // signals stay pending until sigwait takes them.
  pthread_sigmask(SIG_BLOCK, &endings, nullptr);

  {
    // A new database starts with the demo handbook, so a fresh server has something to send.
    store::Database database;
    // The block ends this connection before the server opens the database by name itself.
    if (OpenProducerDatabase(database, databaseName)) {
      err << "made " << databaseName << " with the demo handbook: " << Said(ImportDataScript(database, DemoHandbookScript(), platform::Now()));
    }
  }
  // Declared before `server` and the desk, so it outlives everything that calls `options.log`; the
  // lock keeps lines from different threads whole.
  std::mutex logMutex;
  options.log = [&](const std::string& line) {
    const std::lock_guard lock(logMutex);
    err << line << std::endl;
  };
  ProducerServer server(databaseName, options);
  const int port = server.Bind();
  err << "serving " << databaseName << " on http://" << options.address << ":" << port << std::endl;
  // The editors' desk: a listener, a thread a connection and a database attachment of its own.
  std::unique_ptr<desk::DeskSite> deskSite;
  std::unique_ptr<desk::DeskListener> deskListener;
  // The desk runs only when --desk is given, on its own address from desk::DeskAddress.
  if (const auto deskAddress = arguments.Option("--desk")) {
    deskSite = std::make_unique<desk::DeskSite>(databaseName);
    deskListener = std::make_unique<desk::DeskListener>(*deskSite, desk::DeskAddress(*deskAddress), options);
    const int deskPort = deskListener->Start();
    err << "the editors' desk on http://" << desk::DeskAddress(*deskAddress).address << ":" << deskPort << std::endl;
  }
  std::atomic<bool> listened{false};
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&endings, &signal);
    // A signal that came before the server listened would stop nothing: ask until it ends.
    while (!listened) {
      server.Stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  server.Listen();
  listened = true;
  // Ended otherwise than by a signal: wake the waiter.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  if (server.StoppedWhileRollingBack()) {
    // Waiting for a large set's rollback would take seconds; the database rolls it back itself.
    err << "stopped; the change set being stored was not committed" << std::endl;
    // std::_Exit skips destructors and the pending rollback; std::endl has already flushed the
    // message.
    std::_Exit(0);
  }
  err << "stopped" << std::endl;
  return 0;
}

}  // namespace

// --database is recognised only as the very first word. Split checks the arguments before the
// database is opened, so a usage error never touches it.
int RunProducerCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  try {
    std::string databaseName = kDefaultDatabase;
    std::size_t at = 0;
    if (at < words.size() && words[at] == "--database") {
      if (at + 1 >= words.size()) throw UsageError("missing value for --database");
      databaseName = words[at + 1];
      at += 2;
    }
    if (at >= words.size()) throw UsageError("no command");
    const std::string command = words[at];
    if (command == "--help" || command == "-h" || command == "help") {
      out << kUsage;
      return 0;
    }
    const std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(at) + 1, words.end());
    if (command == "serve")
      return Serve(databaseName, Split(rest, {"--address", "--port", "--threads", "--front", "--desk"}, {}, 0, 0), err);

    if (command == "editor") {
      store::Database database;
      OpenForCommand(database, databaseName);
      // The editor command gets the words unsplit and parses them itself; whether standard input
      // is a terminal is passed along with it.
      return desk::RunEditorCommand(database, rest, std::cin, isatty(STDIN_FILENO) == 1, out, err);
    }

    Arguments arguments;
    if (command == "import") arguments = Split(rest, {}, {}, 1, 1);
    else if (command == "reject") arguments = Split(rest, {}, {}, 1);
    else if (command == "changes") arguments = Split(rest, {}, {"--all"}, 0, 0);
    else if (command == "accept") arguments = Split(rest, {"--category"}, {}, 1);
    else if (command == "publish") arguments = Split(rest, {"--category", "--term"}, {}, 0, 0);
    else throw UsageError("unknown command: " + VisibleText(command));

    store::Database database;
    OpenForCommand(database, databaseName);
    if (command == "import") return Import(database, arguments, out);
    if (command == "changes") return Changes(database, arguments, out);
    if (command == "accept") return Accept(database, arguments, out);
    if (command == "reject") return Reject(database, arguments, out);
    // Every other command was ruled out by the checks above, so only publish remains here.
    return Publish(database, arguments, out);
  } catch (const UsageError& error) {
    err << "korvand-producer: " << error.what() << "\n" << kUsage;
    return 2;
  } catch (const store::DatabaseError& error) {
    // Database messages are converted from Windows-1251 to UTF-8 and escaped; other messages are
    // printed as they are.
    err << "korvand-producer: " << VisibleText(Utf8(error.what())) << "\n";
    return 1;
  } catch (const std::exception& error) {
    err << "korvand-producer: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace producer
