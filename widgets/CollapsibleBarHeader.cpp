/*
 * Draws and drives a bar's header strip: a gradient with rounded top corners, an optional icon, a
 * bold caption cut short with an ellipsis and, for a collapsible bar, a round chevron button. A
 * left release inside the strip, or Space or Enter, emits Clicked, and Down on an open header
 * emits IntoItems; the folding itself is left to whoever listens. SetState holds the collapsible
 * and collapsed flags that the painting, the cursor, the Tab stop and the accessible description
 * all read. The accessible interface's factory is installed from the constructor.
 */
#include "widgets/CollapsibleBarHeader.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/Guarded.h"
#include "widgets/BarColours.h"
#include "widgets/CollapsibleBarHeaderAccessible.h"
#include "widgets/CollapsibleBar.h"

namespace widgets {

CollapsibleBarHeader::CollapsibleBarHeader(QWidget* parent) : QWidget(parent) {
  setFixedHeight(CollapsibleBar::kHeaderHeight);
  QFont captionFont = font();
  captionFont.setBold(true);
  captionFont.setPixelSize(13);
  setFont(captionFont);
  // Install registers its factory once, however many headers are built.
  CollapsibleBarHeaderAccessible::Install();
}

void CollapsibleBarHeader::SetCaption(const QString& caption) {
  caption_ = caption;
  // Painted, not a label: a screen reader learns the caption from here.
  setAccessibleName(caption);
  update();
}

void CollapsibleBarHeader::SetIcon(const QPixmap& icon) {
  icon_ = icon;
  update();
}

void CollapsibleBarHeader::SetState(bool collapsible, bool collapsed) {
  // Compared before the fields change, so a state-change event goes out only when the fold flips,
  // not on a call that only changes collapsibility.
  const bool toggled = collapsed_ != collapsed;
  collapsible_ = collapsible;
  collapsed_ = collapsed;
  setCursor(collapsible ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // A Tab stop only where there is something to do; a click leaves the focus where it was.
  setFocusPolicy(collapsible ? Qt::TabFocus : Qt::NoFocus);
  if (toggled && QAccessible::isActive()) {
    QAccessible::State changed;
    // Both flags are marked changed, since a flip turns one on and the other off; the reader then
    // asks the header's accessible interface for the new state.
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
  // Empty for a header that cannot fold, otherwise one of two fixed texts chosen by the collapsed
  // flag.
  setAccessibleDescription(!collapsible ? QString()
                           : collapsed  ? QStringLiteral("Свёрнуто; щелчок разворачивает")
                                        : QStringLiteral("Развёрнуто; щелчок сворачивает"));
  update();
}

void CollapsibleBarHeader::paintEvent(QPaintEvent*) {
  platform::Guarded([&] {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the antialiased edges on pixel centres; the bottom is pushed half
    // a pixel down rather than in.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0.5);
    QPainterPath shape;
    // The rounded rectangle runs 6 pixels below the strip and the clip to rect() cuts that part
    // off, so only the top corners show round.
    shape.addRoundedRect(frame.adjusted(0, 0, 0, 6), 5, 5);
    QLinearGradient ground(frame.topLeft(), frame.topRight());
    ground.setColorAt(0, bar_colours::kHeaderLight);
    ground.setColorAt(1, bar_colours::kHeaderDark);
    painter.save();
    painter.setClipRect(rect());
    painter.fillPath(shape, ground);
    painter.restore();

    int captionLeft = 8;
    if (!icon_.isNull()) {
      const QSize iconSize = icon_.deviceIndependentSize().toSize();
      painter.drawPixmap(6, (height() - iconSize.height()) / 2, icon_);
      // Example: a 16-pixel-wide icon starts the caption at 6 + 16 + 6 = 28; without an icon it
      // starts at 8.
      captionLeft = 6 + iconSize.width() + 6;
    }
    // A collapsible header keeps a square as tall as the strip at the right for the chevron: at 28
    // pixels high the caption stops 28 short of the right edge, otherwise 4.
    const int buttonSpace = collapsible_ ? height() : 4;
    painter.setPen(bar_colours::kCaption);
    const QRect captionArea(captionLeft, 0, width() - captionLeft - buttonSpace, height());
    painter.drawText(captionArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(caption_, Qt::ElideRight, captionArea.width()));
    // The circle is that right-hand square inset by 5 on each side, 18 across at a 28-pixel
    // header.
    if (collapsible_) PaintChevron(painter, QRectF(width() - height() + 5, 5, height() - 10, height() - 10));
    if (hasFocus()) {
      // Antialiasing off keeps the one-pixel dots crisp; the focus handlers repaint to add or
      // remove this frame.
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setPen(QPen(bar_colours::kCaption, 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
  });
}

void CollapsibleBarHeader::PaintChevron(QPainter& painter, QRectF circle) const {
  painter.setPen(QPen(bar_colours::kHeaderDark.darker(130), 1));
  painter.setBrush(Qt::white);
  painter.drawEllipse(circle);
  painter.setPen(QPen(bar_colours::kChevron, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  const QPointF centre = circle.center();
  const double half = circle.width() * 0.22;
  // Two chevrons: pointing down to expand a collapsed bar, up to collapse an open one.
  const double direction = collapsed_ ? 1.0 : -1.0;
  for (double offset : {-2.5, 2.5}) {
    // The two strokes sit 5 apart, and the shift by direction * half / 2 centres each one's height
    // on its line. Example, collapsed with half 4: the upper stroke's ends are at centre - 4.5 and
    // its tip at centre - 0.5.
    const double y = centre.y() + offset - direction * half / 2;
    painter.drawPolyline(QPolygonF{QPointF(centre.x() - half, y), QPointF(centre.x(), y + direction * half),
                                   QPointF(centre.x() + half, y)});
  }
}

void CollapsibleBarHeader::keyPressEvent(QKeyEvent* event) {
  platform::Guarded([&] {
    switch (event->key()) {
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Only a key without modifiers toggles, and only on a collapsible header; anything else
        // goes on to the base handler.
        if (collapsible_ && event->modifiers() == Qt::NoModifier) {
          emit Clicked();
          return;
        }
        break;
      case Qt::Key_Down:
        // On a collapsed header Down falls through to QWidget, as there are no shown items to
        // enter.
        if (!collapsed_) {
          emit IntoItems();
          return;
        }
        break;
      default:
        break;
    }
    QWidget::keyPressEvent(event);
  });
}

void CollapsibleBarHeader::focusInEvent(QFocusEvent* event) {
  platform::Guarded([&] {
    QWidget::focusInEvent(event);
    update();
  });
}

void CollapsibleBarHeader::focusOutEvent(QFocusEvent* event) {
  platform::Guarded([&] {
    QWidget::focusOutEvent(event);
    update();
  });
}

void CollapsibleBarHeader::mouseReleaseEvent(QMouseEvent* event) {
  platform::Guarded([&] {
    // Emits only when the release is inside the strip, so a press dragged off the header does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
    QWidget::mouseReleaseEvent(event);
  });
}

}  // namespace widgets
