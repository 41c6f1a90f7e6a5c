#pragma once
// The screen of the offscreen tests: one on which the main window fits as designed, at 200 % too
// (Qt's own offscreen screen, 800 x 800, is too small for it). Call before the application object
// exists.
#include <QByteArray>
#include <QtGlobal>

namespace testing_support {

inline void UseTestScreen() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return;
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" HANDBOOK_SOURCE_DIR "/tests/support/offscreen-screen.json");
}

}  // namespace testing_support
