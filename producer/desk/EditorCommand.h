#pragma once
// korvand-producer editor add|password|remove NAME: the desk's editors. A password is never an
// argument (it would stand in the shell's history and the process list): it is read from the
// terminal without echo, twice, or as the first line of standard input when that is no terminal.
#include <iosfwd>
#include <string>
#include <vector>

namespace store {
class Database;
}

namespace producer::desk {

// `words` are what follows "editor". Returns the exit status; throws std::invalid_argument for a
// usage the caller reports.
int RunEditorCommand(store::Database& database, const std::vector<std::string>& words, std::istream& in,
                     bool inIsTerminal, std::ostream& out, std::ostream& err);

}  // namespace producer::desk
