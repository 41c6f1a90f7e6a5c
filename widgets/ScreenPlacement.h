#pragma once
// Where a top-level window starts: on the screen, title bar included. Qt learns the size of the
// frame the window manager draws only once the window is shown, and a position given to a window
// is that of its frame, so the frame is estimated until then.
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace widgets {

// The window's own frame once it has one; before that, the frame of another framed window of the
// program that is shown; else nothing.
QMargins KnownFrame(const QWidget& window);
// The known frame, else an allowance for a title bar.
QMargins ExpectedFrame(const QWidget& window);

// `frame` moved the least way onto `available`; a frame wider or taller than that starts at its
// left or top edge, so the title bar and the window's menu stay within reach.
QRect FrameOnScreen(QRect frame, const QRect& available);

// Puts the window's frame (its title bar's corner) at `frameTopLeft`. Qt gets this right for a
// window that is not on the screen yet (the window manager then places the frame) and for one that
// has been shown (its frame is known), not in between: a window being shown for the first time
// takes its inner corner there, a title bar's height too high. So call it before showing.
void MoveFrameTo(QWidget& window, QPoint frameTopLeft);

// The frame at `frameTopLeft`, moved onto the available area of the screen it lies on most;
// centred when it lies on none (a screen that is gone).
void PlaceOnScreen(QWidget& window, QPoint frameTopLeft);

// The frame centred on the primary screen's available area, kept on it.
void CentreOnScreen(QWidget& window);

// The primary screen's available area, empty when there is no screen.
QRect AvailableArea();

}  // namespace widgets
