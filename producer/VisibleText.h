#pragma once
// Outside text (titles, descriptions, request paths, addresses) as it may reach an editor's
// terminal or a log: control characters written as \xNN, so that none moves the cursor, changes
// the terminal or starts a line of its own.
#include <string>
#include <string_view>

namespace producer {

// `utf8`: UTF-8 text; C0 controls, DEL, the C1 controls (U+0080..U+009F) and every byte that is
// not part of valid UTF-8 are escaped.
std::string VisibleText(std::string_view utf8);

}  // namespace producer
