/*
 * Paints and drives one text item of a bar: an indented caption, cut short to fit, coloured by
 * enabled and hover state, with a dotted focus frame around the text. Up, Down, Home and End do
 * not move the focus here; they become StepRequested for the bar to act on, and taking the focus
 * emits a step of 0. Enter and Return click an enabled item.
 */
#include "widgets/CollapsibleBarItem.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "platform/Guarded.h"
#include "widgets/BarColours.h"

namespace widgets {

CollapsibleBarItem::CollapsibleBarItem(const QString& caption, int tag, QWidget* parent)
    : QAbstractButton(parent), tag_(tag) {
  setText(caption);
  setCursor(Qt::PointingHandCursor);
  // A click leaves the focus where it was; the bar makes one item a Tab stop.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CollapsibleBarItem::SetHint(const QString& hint) {
  setToolTip(hint);
  setStatusTip(hint);
}

QSize CollapsibleBarItem::sizeHint() const {
  // Example: a caption 80 pixels wide asks for 14 + 80 + 4 = 98 by 20.
  return {kIndent + fontMetrics().horizontalAdvance(text()) + 4, kHeight};
}

void CollapsibleBarItem::paintEvent(QPaintEvent*) {
  platform::Guarded([&] {
    QPainter painter(this);
    QColor colour = bar_colours::kItem;
    // Disabled wins over hover.
    if (!isEnabled()) colour = palette().color(QPalette::Disabled, QPalette::WindowText);
    else if (underMouse()) colour = bar_colours::kItemHot;
    painter.setPen(colour);
    const QRect area = rect().adjusted(kIndent, 0, -2, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    if (hasFocus()) {
      painter.setPen(QPen(bar_colours::kItem, 1, Qt::DotLine));
      // The frame hugs the text but never outgrows the area, to which the text is already cut.
      const int textWidth = std::min(fontMetrics().horizontalAdvance(text()), area.width());
      // Starts 3 pixels left of the text and is 5 wider, leaving a little space on each side.
      painter.drawRect(QRect(kIndent - 3, 1, textWidth + 5, height() - 3));
    }
  });
}

void CollapsibleBarItem::SetTabStop(bool stop) { setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus); }

void CollapsibleBarItem::keyPressEvent(QKeyEvent* event) {
  platform::Guarded([&] {
    const int step = event->key() == Qt::Key_Up     ? -1
                     : event->key() == Qt::Key_Down ? 1
                     : event->key() == Qt::Key_Home ? -1000000
                     : event->key() == Qt::Key_End  ? 1000000
                                                    : 0;
    if (step != 0) {
      emit StepRequested(step);
      return;
    }
    // On a disabled item Enter is not taken here and falls through to the base handler.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
      click();
      return;
    }
    QAbstractButton::keyPressEvent(event);
  });
}

// The item reached last is where Tab comes back to.
void CollapsibleBarItem::focusInEvent(QFocusEvent* event) {
  platform::Guarded([&] {
    QAbstractButton::focusInEvent(event);
    emit StepRequested(0);
  });
}

void CollapsibleBarItem::enterEvent(QEnterEvent* event) {
  platform::Guarded([&] {
    QAbstractButton::enterEvent(event);
    // Repaints so that the hover colour follows the pointer in and out.
    update();
  });
}

void CollapsibleBarItem::leaveEvent(QEvent* event) {
  platform::Guarded([&] {
    QAbstractButton::leaveEvent(event);
    update();
  });
}

}  // namespace widgets
