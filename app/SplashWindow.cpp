/*
 * Builds a fixed kWidth by kHeight splash window whose one label shows the splash SVG drawn at
 * that size, then centres it on the primary screen when there is one.
 */
#include "app/SplashWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "widgets/SharpPicture.h"

namespace app {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kWidth, kHeight);
  auto* picture = new QLabel(this);
  picture->setPixmap(widgets::SvgPicture(QStringLiteral(":/korvand/splash.svg"), size()));
  picture->setGeometry(rect());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect placed = rect();
    placed.moveCenter(screen->geometry().center());
    move(placed.topLeft());
  }
}

}  // namespace app
