#pragma once
// Carries out what a start asks of the running program (its own start's request, or a later
// start's handed over through the socket): the main window to the front, a term's card, the
// selection's card, the selection watch switched. A look-up that comes before the search index is ready waits for it.
#include <QByteArray>
#include <QObject>

#include <optional>

#include "app/LookupCards.h"
#include "app/LookupRequest.h"
#include "app/WatchedSelection.h"

class QTimer;

namespace core {
class Handbook;
}

namespace app {

class MainWindow;

class LookupRequests : public QObject {
  Q_OBJECT

 public:
  // How long a look-up waits for the index to be ready before it says it cannot look.
  static constexpr int kIndexPatienceMs = 60000;

  LookupRequests(core::Handbook& handbook, MainWindow& mainWindow);
  ~LookupRequests() override;

  // Never throws: a failure is shown in the standard error box.
  void Carry(const LookupRequest& request);
  // A later start's request as it came through the socket; bytes no start sends are dropped.
  void Receive(const QByteArray& bytes);

  LookupCards& Cards() { return cards_; }
  WatchedSelection& Watch() { return watched_; }

 private:
  void CarryOut(const LookupRequest& request);
  void LookUp(const std::string& utf8, const LookupCards::Opening& opening);
  void TryWaiting();
  // Beside the pointer where the platform tells where it is (X11), else none: centred.
  static LookupCards::Opening Pointer();

  core::Handbook& handbook_;
  MainWindow& mainWindow_;
  LookupCards cards_;
  WatchedSelection watched_;
  // The newest look-up waiting for the index, and since when.
  std::optional<std::string> waitingText_;
  LookupCards::Opening waitingOpening_;
  QTimer* waitingTimer_;
  int waitedMs_ = 0;
};

}  // namespace app
