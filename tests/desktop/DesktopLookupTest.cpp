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
    for (const pid_t pid : started_) testing_support::EndProcess(pid, SIGTERM, 5s);
  }

  pid_t Start(const std::vector<std::string>& arguments) {
    const std::string program = (dir_.path() / "Korvand").string();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const testing_support::SpawnArguments spawn(
        argv, {"XDG_RUNTIME_DIR=" + (dir_.path() / "run").string(), "XDG_CONFIG_HOME=" + (dir_.path() / "config").string(),
               "XDG_DATA_HOME=" + (dir_.path() / "data").string(), "XDG_CACHE_HOME=" + (dir_.path() / "cache").string(),
               "KORVAND_PRODUCER_URL=http://127.0.0.1:9", "QT_QPA_PLATFORM=xcb"});
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, spawn.Argv(), spawn.Envp()), 0);
    started_.push_back(pid);
    return pid;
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

  Pointer(500, 300);
  SelectElsewhere("тахикардия");
  EXPECT_EQ(Ended(Start({"--popup"})), 0);
  const std::vector<std::string> cards = WindowsOf(program, "^Тахикардия — Корванд$");
  ASSERT_EQ(cards.size(), 1u);
  const auto [x, y] = Corner(cards.front());
  EXPECT_GE(x, 500);
  EXPECT_LE(x, 560) << "beside the pointer";
  EXPECT_GE(y, 300);
  EXPECT_LE(y, 360) << "beside the pointer";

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

  Pointer(500, 300);
  SelectElsewhere("тахикардии");
  const std::vector<std::string> cards = WindowsOf(program, "^Тахикардия — Корванд$", 10s);
  ASSERT_EQ(cards.size(), 1u) << "a word form of a headword, selected in another X client";
  const auto [x, y] = Corner(cards.front());
  EXPECT_GE(x, 500);
  EXPECT_LE(x, 560);
  EXPECT_GE(y, 300);
  EXPECT_LE(y, 360);
  Pointer(40, 740);
  EXPECT_TRUE(Goes(program, "Корванд$")) << "the card goes once the pointer has moved away";

  Pointer(500, 300);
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

}  // namespace
