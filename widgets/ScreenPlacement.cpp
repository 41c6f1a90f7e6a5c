#include "widgets/ScreenPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace widgets {
namespace {

QMargins FrameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

bool Framed(const QWidget& window) { return !(window.windowFlags() & Qt::FramelessWindowHint); }

// The frame rectangle the window would have with its frame's corner at `topLeft`.
QRect FrameAt(const QWidget& window, QPoint topLeft) {
  return QRect(topLeft, window.size().grownBy(ExpectedFrame(window)));
}

// The screen whose available area holds most of `frame`; none when it lies on no screen.
const QScreen* ScreenUnder(const QRect& frame) {
  const QScreen* best = nullptr;
  long long bestArea = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(frame);
    const long long area = static_cast<long long>(common.width()) * common.height();
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  return best;
}

}  // namespace

QMargins KnownFrame(const QWidget& window) {
  if (window.isVisible() && !FrameOf(window).isNull()) return FrameOf(window);
  if (!Framed(window)) return {};
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible() || !Framed(*other)) continue;
    if (const QMargins frame = FrameOf(*other); !frame.isNull()) return frame;
  }
  return {};
}

QMargins ExpectedFrame(const QWidget& window) {
  if (const QMargins known = KnownFrame(window); !known.isNull() || !Framed(window)) return known;
  // Window managers draw title bars of about this height and thin borders.
  const int titleBar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 30);
  return {2, titleBar, 2, 2};
}

QRect FrameOnScreen(QRect frame, const QRect& available) {
  if (available.isEmpty()) return frame;
  const auto axis = [](int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength) return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
  };
  frame.moveTo(axis(frame.left(), frame.width(), available.left(), available.width()),
               axis(frame.top(), frame.height(), available.top(), available.height()));
  return frame;
}

void MoveFrameTo(QWidget& window, QPoint frameTopLeft) { window.move(frameTopLeft); }

void PlaceOnScreen(QWidget& window, QPoint frameTopLeft) {
  const QRect frame = FrameAt(window, frameTopLeft);
  if (const QScreen* screen = ScreenUnder(frame))
    MoveFrameTo(window, FrameOnScreen(frame, screen->availableGeometry()).topLeft());
  else
    CentreOnScreen(window);
}

void CentreOnScreen(QWidget& window) {
  // Centred by what is known of the frame; kept on the screen with the allowance for a title bar.
  QRect centred(QPoint(), window.size().grownBy(KnownFrame(window)));
  centred.moveCenter(AvailableArea().center());
  MoveFrameTo(window, FrameOnScreen(FrameAt(window, centred.topLeft()), AvailableArea()).topLeft());
}

QRect AvailableArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace widgets
