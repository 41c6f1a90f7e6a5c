#pragma once
// What the person selected last in any program: the primary selection where the platform has one
// (X11; Wayland where the compositor gives it to the program), else the clipboard.
#include <QString>

namespace platform {

QString ReadSelectionText();

}  // namespace platform
