/*
 * Shows plain text in a frameless, tool-tip-coloured label near the pointer and closes it when a
 * timer runs out. A function-static guarded pointer remembers the last note, so each call closes
 * that one first. Closing deletes the label.
 */
#include "widgets/PointerNote.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace widgets {

QLabel* ShowPointerNote(const QString& text, int milliseconds) {
  static QPointer<QLabel> shown;
  // The QPointer turns null once a closed note is deleted, so only a live note is closed.
  if (shown) shown->close();

  auto* note = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  note->setObjectName(QStringLiteral("PointerNote"));
  note->setAttribute(Qt::WA_DeleteOnClose);
  note->setAttribute(Qt::WA_ShowWithoutActivating);
  note->setTextFormat(Qt::PlainText);
  note->setText(text);
  note->setForegroundRole(QPalette::ToolTipText);
  note->setBackgroundRole(QPalette::ToolTipBase);
  note->setAutoFillBackground(true);
  note->setFrameStyle(QFrame::Box | QFrame::Plain);
  note->setMargin(3);
  note->adjustSize();

  // Below and right of the pointer, as a tool tip stands, kept on the pointer's screen.
  const QPoint pointer = QCursor::pos();
  // For example, a pointer at (100, 200) puts the corner at (102, 216).
  QRect place(pointer + QPoint(2, 16), note->size());
  if (const QScreen* screen = QGuiApplication::screenAt(pointer)) {
    const QRect area = screen->availableGeometry();
    // Clamps the left edge into the screen. With area right 1919, width 200 and left 1800, the
    // left edge becomes 1719.
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width())));
    // If there is no room below, the note flips above the pointer.
    if (place.bottom() > area.bottom()) place.moveBottom(pointer.y() - 4);
  }
  note->move(place.topLeft());
  note->show();
  // The timer is tied to the note, so it lapses if the note goes first.
  QTimer::singleShot(milliseconds, note, &QWidget::close);
  shown = note;
  return note;
}

}  // namespace widgets
