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
      {{"HANDBOOK.GDB"}, Action::Mistake, false, false, "", "лишний аргумент «HANDBOOK.GDB»"},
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
