#pragma once
// The program's command line, read before Qt starts, so that --help, --version and a mistake are
// answered without a display. Qt's own options (-platform, -style, ...) are let through to Qt.
#include <string>
#include <vector>

#include "app/LookupRequest.h"

namespace app {

struct CommandLine {
  // SearchProvider: --search-provider, the desktop's search answered from the index alone, without
  // a window (started by the session bus).
  enum class Action { Run, Help, Version, Mistake, Find, Show, SearchProvider };
  Action action = Action::Run;
  // --editor-tools: the producer's editors' tools bar.
  bool editorTools = false;
  // --check-start: print what the start-up found and end; for checks of an installed program.
  bool checkStart = false;
  // --check-add=HEADWORD (UTF-8): like --check-start, after adding an article HEADWORD through the
  // editor as a user would.
  std::string checkAddHeadword;
  // Find: --find TEXT [--limit N], the ranked hits printed without a display; Show: --show
  // HEADWORD, the articles of that headword. Both UTF-8.
  std::string lookupText;
  int limit = 20;
  // A Mistake in --find, --show or --limit: answered with their usage line.
  bool lookupMistake = false;
  // Run: what the start asks of the program, a running one's or its own: a plain start (Raise),
  // `korvand TEXT` or a korvand: link (Show), --popup [TEXT] (Popup), --watch-selection on|off,
  // --open-term KEY:SECTION (Term: a hit the desktop's search offered).
  LookupRequest request;
  // For Mistake: what is wrong, one line without the program's name.
  std::string mistake;
};

// arguments without the program's own name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints, for a program started as `programName`.
std::string HelpText(const std::string& programName);
// What a mistake prints on the error stream: the mistake and where the help is.
std::string MistakeText(const std::string& programName, const std::string& mistake);
// The usage line of --find and --show, for a program started as `programName`.
std::string LookupUsage(const std::string& programName);
// What --version prints.
std::string VersionText();

}  // namespace app
