#pragma once
// A short note beside the mouse pointer, looking like a tool tip, that goes by itself after a
// while. Unlike a tool tip it outlives focus and window changes (a context menu closing, a window
// coming to the front), which would take a tool tip away before anyone could read it.
#include <QString>

class QLabel;

namespace widgets {

// Shows `text` as plain text (never as markup) at the pointer for `milliseconds`, replacing a note
// still shown. The note is a top-level window named "PointerNote"; returned for tests.
QLabel* ShowPointerNote(const QString& text, int milliseconds);

}  // namespace widgets
