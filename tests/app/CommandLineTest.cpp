// The command line: what is read from it, and how the program answers --help, --version and a
// mistake before it needs a display.
#include "app/CommandLine.h"

#include <gtest/gtest.h>


#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/Processes.h"

namespace {

using Action = app::CommandLine::Action;

struct ParseCase {
  std::vector<std::string> arguments;
  Action action;
  bool editorTools;
  bool checkStart;
  std::string checkAddHeadword;
  std::string mistake;
};

TEST(CommandLine, ReadsItsOwnOptionsLetsQtsThroughAndNamesAMistake) {
  const ParseCase cases[] = {
      {{}, Action::Run, false, false, "", ""},
      {{"--editor-tools"}, Action::Run, true, false, "", ""},
      {{"--help"}, Action::Help, false, false, "", ""},
      {{"-h", "--frobnicate"}, Action::Help, false, false, "", ""},
      {{"--editor-tools", "--version"}, Action::Version, true, false, "", ""},
      {{"-v"}, Action::Version, false, false, "", ""},
      {{"--check-start"}, Action::Run, false, true, "", ""},
      {{"--check-add=Бронхит"}, Action::Run, false, true, "Бронхит", ""},
      // Qt's options, with their values in the same or the next argument, are Qt's business.
      {{"-platform", "offscreen", "--style=fusion", "-reverse", "--editor-tools"}, Action::Run, true, false, "", ""},
      {{"--frobnicate"}, Action::Mistake, false, false, "", "неизвестный параметр «--frobnicate»"},
      {{"-x"}, Action::Mistake, false, false, "", "неизвестный параметр «-x»"},
      {{"--check-add="}, Action::Mistake, false, false, "", "неизвестный параметр «--check-add=»"},
      // One text to look up; a second is one too many.
      {{"гастрит", "HANDBOOK.GDB"}, Action::Mistake, false, false, "", "лишний аргумент «HANDBOOK.GDB»"},
      {{"--editor-tools", "-style"}, Action::Mistake, true, false, "", "параметру «-style» нужно значение"},
      // A mistake stops the reading: a later --help does not hide it.
      {{"--frobnicate", "--help"}, Action::Mistake, false, false, "", "неизвестный параметр «--frobnicate»"},
  };
  for (const ParseCase& c : cases) {
    const app::CommandLine line = app::ParseCommandLine(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.editorTools, c.editorTools) << shown;
    EXPECT_EQ(line.checkStart, c.checkStart) << shown;
    EXPECT_EQ(line.checkAddHeadword, c.checkAddHeadword) << shown;
    EXPECT_EQ(line.mistake, c.mistake) << shown;
  }
}

// What a start asks of the program: a plain start, a text, a korvand: link, --popup with or without
// a text, the selection watch; and the forms that ask for nothing sensible.
TEST(CommandLine, ReadsWhatTheStartAsksOfTheProgram) {
  using Kind = app::LookupRequest::Kind;
  const struct {
    std::vector<std::string> arguments;
    Kind kind;
    std::string text;
    std::string mistake;
  } cases[] = {
      {{}, Kind::Raise, "", ""},
      {{"--editor-tools"}, Kind::Raise, "", ""},
      {{"гастрит"}, Kind::Show, "гастрит", ""},
      {{"  острый\n гастрит "}, Kind::Show, "острый гастрит", ""},
      {{"korvand:гастрит"}, Kind::Show, "гастрит", ""},
      {{"KORVAND://%D0%B3%D0%B0%D1%81%D1%82%D1%80%D0%B8%D1%82/"}, Kind::Show, "гастрит", ""},
      {{"korvand:острый+гастрит"}, Kind::Show, "острый гастрит", ""},
      // An empty link starts the program as a plain start does.
      {{"korvand:"}, Kind::Raise, "", ""},
      {{"--popup"}, Kind::Popup, "", ""},
      {{"--popup", "гастрит"}, Kind::Popup, "гастрит", ""},
      {{"гастрит", "--popup"}, Kind::Popup, "гастрит", ""},
      {{"--watch-selection", "on"}, Kind::WatchOn, "", ""},
      {{"--watch-selection", "off"}, Kind::WatchOff, "", ""},
      {{"--watch-selection"}, Kind::Raise, "", "параметру «--watch-selection» нужно значение on или off"},
      {{"--watch-selection", "yes"}, Kind::Raise, "", "параметру «--watch-selection» нужно значение on или off"},
      {{"--popup", "--watch-selection", "on"}, Kind::Popup, "", "параметр «--watch-selection» здесь лишний"},
      {{"--watch-selection", "on", "--popup"}, Kind::WatchOn, "", "параметр «--popup» здесь лишний"},
      {{"--watch-selection", "on", "гастрит"}, Kind::WatchOn, "", "лишний аргумент «гастрит»"},
      {{"   "}, Kind::Raise, "", "пустой текст для поиска"},
      // A hit of the desktop's search, by its term's key and category.
      {{"--open-term", "95:2"}, Kind::Term, "95:2", ""},
      {{"--open-term", "95"}, Kind::Raise, "", "параметру «--open-term» нужен термин вида НОМЕР:КАТЕГОРИЯ"},
      {{"--open-term", "95:2", "гастрит"}, Kind::Term, "", "лишний аргумент «гастрит»"},
  };
  for (const auto& c : cases) {
    const app::CommandLine line = app::ParseCommandLine(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.mistake, c.mistake) << shown;
    EXPECT_EQ(line.action, c.mistake.empty() ? Action::Run : Action::Mistake) << shown;
    if (!c.mistake.empty()) continue;
    EXPECT_EQ(line.request.kind, c.kind) << shown;
    EXPECT_EQ(line.request.text, c.text) << shown;
  }
  // The bus starts the provider with this one option alone.
  EXPECT_EQ(app::ParseCommandLine({"--search-provider"}).action, Action::SearchProvider);
  EXPECT_EQ(app::ParseCommandLine({"--search-provider", "--editor-tools"}).action, Action::Mistake);
}

// Every line that is not an option's list entry speaks Russian: it holds a Cyrillic letter.
void ExpectRussianLines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (line.empty()) continue;
    const bool cyrillic = line.find("\xD0") != std::string::npos || line.find("\xD1") != std::string::npos;
    EXPECT_TRUE(cyrillic) << line;
  }
}

using ProgramRun = testing_support::CommandRun;

// The program itself with no display at all, as from a terminal without one.
ProgramRun RunProgram(const std::string& arguments) {
  return testing_support::RunShellCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" KORVAND_EXECUTABLE "' " + arguments,
      testing::TempDir() + "korvand-command-line.err");
}

TEST(Program, HelpAndVersionPrintAndEndWithoutADisplay) {
  const ProgramRun help = RunProgram("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Запуск: " KORVAND_EXECUTABLE " [--editor-tools]\n", 0), 0u) << help.out;
  ExpectRussianLines(help.out);
  EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");

  // The project's version, the one the package and its metadata carry.
  const ProgramRun version = RunProgram("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "Korvand " KORVAND_PROJECT_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST(Program, AWrongOptionIsAShortErrorOnTheErrorStream) {
  const ProgramRun wrong = RunProgram("--frobnicate");
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, KORVAND_EXECUTABLE ": неизвестный параметр «--frobnicate»\nСправка: " KORVAND_EXECUTABLE " --help\n");
}

}  // namespace
