#pragma once
// The opt-in watch of the selection (X11): the setting «Показывать статью для выделенного текста»,
// kept for later runs, switched by `korvand --watch-selection on|off` and, where the desktop has a
// tray, from the tray icon's menu. A held selection whose text the index finds as a headword opens
// a card beside the pointer that does not take the focus and goes when the pointer leaves it; a
// text that finds no headword opens nothing.
#include <QObject>
#include <QString>

#include "platform/SelectionWatch.h"

class QAction;
class QSystemTrayIcon;

namespace core {
class Handbook;
}

namespace app {

class LookupCards;
class MainWindow;

class WatchedSelection : public QObject {
  Q_OBJECT

 public:
  WatchedSelection(core::Handbook& handbook, MainWindow& mainWindow, LookupCards& cards);
  ~WatchedSelection() override;

  // Switches the watch and keeps the setting.
  void SetOn(bool on);
  bool On() const { return watch_.On(); }
  // The selection held: its card, when it is a headword.
  void LookUp(const QString& text);

  // The stored setting; off when there is none or it cannot be read.
  static bool Stored();

 private:
  void ShowTrayIcon();

  core::Handbook& handbook_;
  MainWindow& mainWindow_;
  LookupCards& cards_;
  platform::SelectionWatch watch_;
  QSystemTrayIcon* tray_ = nullptr;
  QAction* trayToggle_ = nullptr;
};

}  // namespace app
