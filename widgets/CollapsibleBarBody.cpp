/*
 * Paints a collapsible bar's body by hand: a tooltip-coloured fill and a one-pixel frame down the
 * left and right edges and along the bottom, with the top left open for the header.
 */
#include "widgets/CollapsibleBarBody.h"

#include <QPainter>

#include "platform/Guarded.h"
#include "widgets/BarColours.h"

namespace widgets {

CollapsibleBarBody::CollapsibleBarBody(QWidget* parent) : QWidget(parent) {
  setObjectName("CollapsibleBarBody");
}

void CollapsibleBarBody::paintEvent(QPaintEvent*) {
  platform::Guarded([&] {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(bar_colours::kHeaderDark);
    // The last pixel column and row, so the frame lines fall inside the widget.
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.drawLine(0, 0, 0, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
  });
}

}  // namespace widgets
