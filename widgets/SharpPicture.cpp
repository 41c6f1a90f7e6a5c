/*
 * Makes pictures with the layout size times a pixel ratio in pixels, tagged with that ratio. SVGs
 * start transparent and are drawn only if the file parses.
 */
#include "widgets/SharpPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace widgets {

// qApp is null before the application exists; a ratio below 1 is raised to 1.
qreal ScreenPixelRatio() { return std::max<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0); }

namespace {

QSize PixelSize(QSize size, qreal ratio) {
  // Rounds up, so 15 at 1.5 gives 23 pixels rather than 22.
  return {static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio))};
}

}  // namespace

QPixmap BlankPicture(QSize size, qreal ratio) {
  QPixmap picture(PixelSize(size, ratio));
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  return picture;
}

QPixmap SvgPicture(const QString& file, QSize size, qreal ratio) { return QPixmap::fromImage(SvgImage(file, size, ratio)); }

QImage SvgImage(const QString& file, QSize size, qreal ratio) {
  QImage picture(PixelSize(size, ratio), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) return picture;
  QPainter painter(&picture);
  // The target is in layout pixels; the image's ratio scales it to the full pixel size.
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return picture;
}

}  // namespace widgets
