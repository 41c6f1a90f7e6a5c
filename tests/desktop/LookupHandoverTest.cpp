// Look-ups from the desktop with the real program on the test's X display: a later start hands its
// request to the running program and ends, `korvand:` links and --popup reach the card, the primary
// selection (set by xclip, another X client) is looked up beside the pointer. Windows are told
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

class LookupHandoverTest : public ::testing::Test {
 protected:
  LookupHandoverTest() {
    desktop_testing::CopyProgramWithDemoHandbook(dir_);
    fs::create_directory(dir_.path() / "run");
    chmod((dir_.path() / "run").c_str(), 0700);
  }
  ~LookupHandoverTest() override {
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
  static std::vector<std::string> WindowsOf(pid_t pid, const std::string& title, std::chrono::seconds patience = 30s) {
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

  // Where the window's inside starts on the screen.
  static std::pair<int, int> Corner(const std::string& window) {
    std::istringstream shell(desktop_testing::RunCommand("xdotool getwindowgeometry --shell " + window));
    int x = -1, y = -1;
    for (std::string line; std::getline(shell, line);) {
      if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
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

TEST_F(LookupHandoverTest, ALaterStartShowsTheCardInTheRunningProgramAndEndsWithoutASecondProgram) {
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

TEST_F(LookupHandoverTest, ALinkStartsTheProgramWithTheCardAndAPopupLooksUpTheSelectionBesideThePointer) {
  const pid_t program = Start({"korvand:%D0%B3%D0%B0%D1%81%D1%82%D1%80%D0%B8%D1%82"});
  EXPECT_EQ(WindowsOf(program, kMainWindowTitle).size(), 1u) << "started as a plain start";
  EXPECT_EQ(WindowsOf(program, "^Гастрит — Корванд$").size(), 1u);

  ASSERT_EQ(std::system("xdotool mousemove 500 300"), 0);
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

}  // namespace
