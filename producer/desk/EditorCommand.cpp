/*
 * Runs the editor subcommand. It checks the two words and the name before touching the database,
 * makes sure the desk's tables exist, and then either removes the editor or reads a password and
 * adds the editor or sets a new password. On a terminal the password is typed twice with echo off;
 * otherwise it is the first line of standard input.
 */
#include "producer/desk/EditorCommand.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "producer/desk/DeskTables.h"
#include "producer/desk/Editors.h"

namespace producer::desk {
namespace {

// Echo off on the terminal for as long as it lives.
class HiddenTyping {
 public:
  // When standard input is no terminal, tcgetattr fails, nothing is changed and the destructor
  // restores nothing; TCSAFLUSH also drops input typed before the switch.
  HiddenTyping() : hidden_(tcgetattr(STDIN_FILENO, &saved_) == 0) {
    if (!hidden_) return;
    termios quiet = saved_;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  ~HiddenTyping() {
    if (hidden_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  HiddenTyping(const HiddenTyping&) = delete;
  HiddenTyping& operator=(const HiddenTyping&) = delete;

 private:
  termios saved_{};
  bool hidden_;
};

std::string ReadLine(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) throw std::invalid_argument("no password was given on standard input");
  // Drops the carriage return of a line that ends in CR LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string ReadPassword(std::istream& in, bool inIsTerminal, std::ostream& err) {
  if (!inIsTerminal) return ReadLine(in);
  const HiddenTyping hidden;
  err << "password: " << std::flush;
  const std::string first = ReadLine(in);
  // With echo off the typed Enter shows no line break, so the newlines here and after the second
  // answer stand in for it.
  err << "\nthe same again: " << std::flush;
  const std::string second = ReadLine(in);
  err << "\n";
  // Differing passwords throw before anything is written.
  if (first != second) throw std::invalid_argument("the two passwords differ");
  return first;
}

}  // namespace

int RunEditorCommand(store::Database& database, const std::vector<std::string>& words, std::istream& in,
                     bool inIsTerminal, std::ostream& out, std::ostream& err) {
  if (words.size() != 2 || (words[0] != "add" && words[0] != "password" && words[0] != "remove"))
    throw std::invalid_argument("usage: editor add|password|remove NAME");
  const std::string& name = words[1];
  if (const auto fault = EditorNameFault(name)) throw std::invalid_argument(*fault);
  // Reached only after the name passes, so a bad usage leaves the database untouched.
  EnsureDeskTables(database);
  if (words[0] == "remove") {
    RemoveEditor(database, name);
    out << "removed editor " << name << "\n";
    return 0;
  }
  const std::string password = ReadPassword(in, inIsTerminal, err);
  if (words[0] == "add") {
    AddEditor(database, name, password);
    out << "added editor " << name << "\n";
  } else {
    SetEditorPassword(database, name, password);
    out << "new password for editor " << name << "\n";
  }
  return 0;
}

}  // namespace producer::desk
