// Look-ups from the desktop with the real program on the test's X display: a later start hands its
// request to the running program and ends, `korvand:` links and --popup reach the card, the primary
// selection (set by xclip, another X client) is looked up beside the pointer, and the watched
// selection opens a card by itself. Windows are told
// apart by their process and title, as the window manager sees them.
#include <spawn.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/ProgramCopy.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kMainWindowTitle[] = "^Корванд - медицинский справочник$";

class DesktopLookupTest : public ::testing::Test {
 protected:
  DesktopLookupTest() {
    desktop_testing::CopyProgramWithDemoHandbook(dir_);
    fs::create_directory(dir_.path() / "run");
    chmod((dir_.path() / "run").c_str(), 0700);
  }
  ~DesktopLookupTest() override {
    // Programs the bus started are no children of the test's.
    for (const pid_t pid : adopted_) kill(pid, SIGTERM);
    for (const pid_t pid : started_) testing_support::EndProcess(pid, SIGTERM, 5s);
  }

  // The program's folders and the session bus, the test's own, for the program and the bus alike.
  std::vector<std::string> Environment() const {
    return {"XDG_RUNTIME_DIR=" + (dir_.path() / "run").string(), "XDG_CONFIG_HOME=" + (dir_.path() / "config").string(),
            "XDG_DATA_HOME=" + (dir_.path() / "data").string(), "XDG_CACHE_HOME=" + (dir_.path() / "cache").string(),
            "KORVAND_PRODUCER_URL=http://127.0.0.1:9", "QT_QPA_PLATFORM=xcb", "DBUS_SESSION_BUS_ADDRESS=" + BusAddress()};
  }
  std::string BusAddress() const { return "unix:path=" + (dir_.path() / "bus").string(); }

  pid_t Spawn(const std::vector<std::string>& argv) {
    const testing_support::SpawnArguments spawn(argv, Environment());
    pid_t pid = -1;
    EXPECT_EQ(posix_spawnp(&pid, argv.front().c_str(), nullptr, nullptr, spawn.Argv(), spawn.Envp()), 0);
    started_.push_back(pid);
    return pid;
  }

  pid_t Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{(dir_.path() / "Korvand").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return Spawn(argv);
  }

  // The exit code of a start that should hand over and end; -1 when it still runs.
  int Ended(pid_t pid) {
    const int code = testing_support::ExitCodeWithin(pid, 20s);
    if (code >= 0) std::erase(started_, pid);
    return code;
  }

  // The shown windows of `pid` whose title matches `title`, once there is one or `patience` is over.
  static std::vector<std::string> WindowsOf(pid_t pid, const std::string& title,
                                            std::chrono::milliseconds patience = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::vector<std::string> windows;
    do {
      std::istringstream found(desktop_testing::RunCommand("xdotool search --all --onlyvisible --pid " +
                                                           std::to_string(pid) + " --name '" + title + "' 2>/dev/null"));
      windows.clear();
      for (std::string id; std::getline(found, id);) windows.push_back(id);
      if (!windows.empty()) break;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return windows;
  }

  // Whether no shown window of `pid` matches `title` for a second and a half (a card that would
  // come, comes within the selection's 300 ms hold and a look-up).
  static bool StaysAway(pid_t pid, const std::string& title) { return WindowsOf(pid, title, 1500ms).empty(); }

  // Until no shown window of `pid` matches `title`; false when one is still there after 5 s.
  static bool Goes(pid_t pid, const std::string& title) {
    for (int i = 0; i < 50; ++i) {
      if (WindowsOf(pid, title, 0s).empty()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  static void Pointer(int x, int y) {
    ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y)).c_str()), 0);
  }

  // Where the window's inside starts on the screen (xwininfo's figure: xdotool's adds the frame's
  // border twice under a reparenting window manager).
  static std::pair<int, int> Corner(const std::string& window) {
    std::istringstream info(desktop_testing::RunCommand("xwininfo -id " + window));
    int x = -1, y = -1;
    for (std::string line; std::getline(info, line);) {
      if (const std::size_t at = line.find("Absolute upper-left X:"); at != std::string::npos) x = std::stoi(line.substr(at + 22));
      if (const std::size_t at = line.find("Absolute upper-left Y:"); at != std::string::npos) y = std::stoi(line.substr(at + 22));
    }
    return {x, y};
  }

  // Another X client owns the primary selection, holding `utf8`.
  static void SelectElsewhere(const std::string& utf8) {
    ASSERT_EQ(std::system(("printf '%s' '" + utf8 + "' | xclip -selection primary >/dev/null 2>&1").c_str()), 0)
        << "xclip is needed (scripts/install-deps.sh)";
  }

  testing_support::TempDir dir_;
  std::vector<pid_t> started_;
  std::vector<pid_t> adopted_;
};

TEST_F(DesktopLookupTest, ALaterStartShowsTheCardInTheRunningProgramAndEndsWithoutASecondProgram) {
  const pid_t first = Start({});
  ASSERT_EQ(WindowsOf(first, kMainWindowTitle).size(), 1u) << "the first start shows its main window";

  const pid_t second = Start({"гастрит"});
  EXPECT_EQ(Ended(second), 0) << "the second start hands over and ends";
  EXPECT_EQ(WindowsOf(first, "^Гастрит — Корванд$").size(), 1u) << "the article's card in the first program";

  // A plain later start brings the running program to the front and ends too: no error box about
  // the handbook being held, no second main window.
  const pid_t third = Start({});
  EXPECT_EQ(Ended(third), 0);
  EXPECT_EQ(WindowsOf(first, kMainWindowTitle).size(), 1u);
  EXPECT_EQ(testing_support::ExitCodeWithin(first, 0ms), -1) << "the first program still runs";
}

TEST_F(DesktopLookupTest, ALinkStartsTheProgramWithTheCardAndAPopupLooksUpTheSelectionBesideThePointer) {
  const pid_t program = Start({"korvand:%D0%B3%D0%B0%D1%81%D1%82%D1%80%D0%B8%D1%82"});
  EXPECT_EQ(WindowsOf(program, kMainWindowTitle).size(), 1u) << "started as a plain start";
  EXPECT_EQ(WindowsOf(program, "^Гастрит — Корванд$").size(), 1u);

  Pointer(300, 150);
  SelectElsewhere("тахикардия");
  EXPECT_EQ(Ended(Start({"--popup"})), 0);
  const std::vector<std::string> cards = WindowsOf(program, "^Тахикардия — Корванд$");
  ASSERT_EQ(cards.size(), 1u);
  const auto [x, y] = Corner(cards.front());
  EXPECT_GE(x, 300);
  EXPECT_LE(x, 360) << "beside the pointer";
  EXPECT_GE(y, 150);
  EXPECT_LE(y, 210) << "beside the pointer";

  // Nothing selected: the card says what to do.
  SelectElsewhere("");
  EXPECT_EQ(Ended(Start({"--popup"})), 0);
  EXPECT_EQ(WindowsOf(program, "^Корванд$").size(), 1u);
}

// The watch, switched on by a start: a term selected in another program opens its card beside the
// pointer, which goes when the pointer moves away; a text that finds no headword opens nothing; a
// selection made in the program's own card is passed over; switched off by a later start, it
// opens nothing any more.
TEST_F(DesktopLookupTest, TheWatchedSelectionOpensACardBesideThePointerForAHeadwordOnly) {
  const pid_t program = Start({"--watch-selection", "on"});
  ASSERT_EQ(WindowsOf(program, kMainWindowTitle).size(), 1u);
  // A look-up's card tells that the index is ready; the watch reuses that card.
  EXPECT_EQ(Ended(Start({"гастрит"})), 0);
  ASSERT_EQ(WindowsOf(program, "^Гастрит — Корванд$").size(), 1u);

  Pointer(300, 150);
  SelectElsewhere("тахикардии");
  const std::vector<std::string> cards = WindowsOf(program, "^Тахикардия — Корванд$", 10s);
  ASSERT_EQ(cards.size(), 1u) << "a word form of a headword, selected in another X client";
  const auto [x, y] = Corner(cards.front());
  EXPECT_GE(x, 300);
  EXPECT_LE(x, 360);
  EXPECT_GE(y, 150);
  EXPECT_LE(y, 210);
  Pointer(40, 740);
  EXPECT_TRUE(Goes(program, "Корванд$")) << "the card goes once the pointer has moved away";

  Pointer(300, 150);
  SelectElsewhere("qqzzxxqqzz");
  EXPECT_TRUE(StaysAway(program, "Корванд$")) << "no card for a text that finds no headword";

  SelectElsewhere("аритмия");
  const std::vector<std::string> kept = WindowsOf(program, "^Аритмия — Корванд$", 10s);
  ASSERT_EQ(kept.size(), 1u);
  const auto [keptX, keptY] = Corner(kept.front());
  // Pinned with the toggle (the toolbar's first button), the card stays and the next card would be
  // a further one.
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(keptX + 12) + " " + std::to_string(keptY + 13) +
                         " click 1").c_str()),
            0);
  std::this_thread::sleep_for(300ms);
  // The headword selected in the card itself: passed over, no further card.
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(keptX + 24) + " " + std::to_string(keptY + 40) +
                         " click --repeat 2 1").c_str()),
            0);
  EXPECT_EQ(desktop_testing::RunCommand("timeout 5 xclip -o -selection primary"), "Аритмия")
      << "the double click selected the headword in the card";
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(WindowsOf(program, "^Аритмия — Корванд$", 0s).size(), 1u) << "the program's own selection opened a card";
  Pointer(40, 740);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(WindowsOf(program, "^Аритмия — Корванд$", 0s).size(), 1u) << "a pinned card stays when the pointer leaves";

  EXPECT_EQ(Ended(Start({"--watch-selection", "off"})), 0);
  Pointer(300, 300);
  SelectElsewhere("брадикардия");
  EXPECT_TRUE(StaysAway(program, "^Брадикардия — Корванд$")) << "switched off by a later start";
}

// The desktop's search on a private session bus whose service folder starts the program's provider:
// both interfaces answer a word form and a typo with the headword and its category, five hits at
// most; a hit activated while no program runs starts the program with its card, and once the
// program runs it answers and opens the card itself.
class DesktopSearchTest : public DesktopLookupTest {
 protected:
  void StartBus() {
    const fs::path services = dir_.path() / "services";
    fs::create_directory(services);
    std::ofstream(services / "ru.korvand_med.Handbook.SearchProvider.service")
        << "[D-BUS Service]\nName=ru.korvand_med.Handbook.SearchProvider\nExec=" << (dir_.path() / "Korvand").string()
        << " --search-provider\n";
    std::ofstream(dir_.path() / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type><listen>"
        << BusAddress() << "</listen><servicedir>" << services.string()
        << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
           "</busconfig>\n";
    Spawn({"dbus-daemon", "--nofork", "--config-file=" + (dir_.path() / "bus.conf").string()});
    for (int i = 0; i < 100 && !fs::exists(dir_.path() / "bus"); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(dir_.path() / "bus")) << "dbus-daemon did not start";
  }

  // gdbus's answer to a method of the provider's object.
  std::string Call(const std::string& method, const std::string& arguments) const {
    return desktop_testing::RunCommand("DBUS_SESSION_BUS_ADDRESS='" + BusAddress() +
                                       "' timeout 20 gdbus call --session --dest ru.korvand_med.Handbook.SearchProvider "
                                       "--object-path /ru/korvand_med/Handbook/SearchProvider --method " +
                                       method + " " + arguments + " 2>&1");
  }

  static std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
  }
};

TEST_F(DesktopSearchTest, BothInterfacesAnswerFromTheIndexAndAnActivatedHitReachesOrStartsTheProgram) {
  // The index, as a first run of the program leaves it.
  ASSERT_EQ(Ended(Start({"--find", "гастрит"})), 0);
  StartBus();

  // Nothing runs: the bus starts the provider, which reads the index alone.
  EXPECT_EQ(Call("org.gnome.Shell.SearchProvider2.GetInitialResultSet", "\"['гастриты']\"").rfind("(['95:2'", 0), 0u)
      << "a word form";
  EXPECT_EQ(Call("org.gnome.Shell.SearchProvider2.GetResultMetas", "\"['95:2']\""),
            "([{'description': <'Гастроэнтерология'>, 'id': <'95:2'>, 'name': <'Гастрит'>}],)\n");
  const std::string typo = Call("org.kde.krunner1.Match", "'гастирт'");
  EXPECT_EQ(typo.rfind("([('95:2', 'Гастрит', 'ru.korvand_med.Handbook', 100, 1.0, {'subtext': <'Гастроэнтерология'>})", 0), 0u)
      << typo;
  EXPECT_EQ(Count(Call("org.gnome.Shell.SearchProvider2.GetInitialResultSet", "\"['болезнь']\""), ":"), 5u)
      << "ten terms hold the word: five are shown";
  EXPECT_EQ(Count(Call("org.kde.krunner1.Match", "'болезнь'"), "'ru.korvand_med.Handbook'"), 5u);

  // A hit activated: the program starts with its card (and takes the bus name over).
  Call("org.gnome.Shell.SearchProvider2.ActivateResult", "'95:2' \"['гастриты']\" 0");
  const std::string card = desktop_testing::RunCommand(
      "for i in $(seq 100); do xdotool search --all --onlyvisible --name '^Гастрит — Корванд$' && break; sleep 0.2; done");
  ASSERT_FALSE(card.empty()) << "no card after the activation";
  const pid_t program = std::stoi(desktop_testing::RunCommand("xdotool getwindowpid " + card.substr(0, card.find('\n'))));
  adopted_.push_back(program);
  EXPECT_EQ(WindowsOf(program, kMainWindowTitle).size(), 1u) << "started as a plain start";

  // The program answers now, and opens the card of the hit run through KRunner itself.
  const auto answered = [&] { return Call("org.kde.krunner1.Match", "'тахикардию'").rfind("([('78:1'", 0) == 0; };
  for (int i = 0; i < 50 && !answered(); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(answered());
  Call("org.kde.krunner1.Run", "'78:1' ''");
  EXPECT_EQ(WindowsOf(program, "^Тахикардия — Корванд$").size(), 1u);
}

}  // namespace
