/*
 * Decodes a request, dispatches it by kind in CarryOut and, for a look-up, asks the handbook's
 * search index for hits and hands the result to the card set as a term card or a fallback page.
 * When the index is neither ready nor failed, the look-up is parked in waitingText_ and
 * waitingOpening_ and a timer polls in TryWaiting until the index is ready, has failed or
 * kIndexPatienceMs has passed. A newer look-up while waiting replaces the parked one. Exceptions
 * are caught in Carry and TryWaiting and shown in the error box.
 */
#include "app/LookupRequests.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <exception>
#include <string>

#include "app/LookupAnswer.h"
#include "app/LookupPages.h"
#include "app/MainWindow.h"
#include "core/Handbook.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"
#include "platform/SelectionText.h"
#include "text/Cp1251.h"

namespace app {
namespace {

constexpr int kWaitingStepMs = 100;

}  // namespace

// cards_ is declared before watched_, so it is built first and can be handed to watched_ by
// reference.
LookupRequests::LookupRequests(core::Handbook& handbook, MainWindow& mainWindow)
    : handbook_(handbook), mainWindow_(mainWindow), cards_(handbook, mainWindow),
      watched_(handbook, mainWindow, cards_),
      waitingTimer_(new QTimer(this)) {
  // Each tick adds this step to waitedMs_: 60000 ms of patience is about 600 ticks.
  waitingTimer_->setInterval(kWaitingStepMs);
  connect(waitingTimer_, &QTimer::timeout, this, &LookupRequests::TryWaiting);
}

LookupRequests::~LookupRequests() = default;

void LookupRequests::Receive(const QByteArray& bytes) {
  if (const std::optional<LookupRequest> request = DecodeRequest(std::string_view(bytes.constData(), bytes.size())))
    Carry(*request);
}

void LookupRequests::Carry(const LookupRequest& request) {
  try {
    CarryOut(request);
  } catch (const std::exception& error) {
    platform::Boxes().ShowError(error.what());
  }
}

void LookupRequests::CarryOut(const LookupRequest& request) {
  switch (request.kind) {
    case LookupRequest::Kind::Raise:
      if (mainWindow_.isMinimized()) mainWindow_.showNormal();
      mainWindow_.show();
      mainWindow_.raise();
      mainWindow_.activateWindow();
      return;
    case LookupRequest::Kind::Show:
      LookUp(request.text, LookupCards::Opening{});
      return;
    case LookupRequest::Kind::Popup: {
      // Without a text the current selection is read and normalized; a text that came with the
      // request is used as it is.
      const std::string text = request.text.empty()
                                   ? LookupText(platform::ReadSelectionText().toStdString())
                                   : request.text;
      if (text.empty()) {
        cards_.ShowPage(EmptySelectionPage(), Pointer());
        return;
      }
      LookUp(text, Pointer());
      return;
    }
    case LookupRequest::Kind::Term:
      // An id that does not parse, or names a term no longer in the handbook, gets the gone-term
      // page.
      if (const std::optional<TermOfId> term = TermIdParts(request.text);
          !term || !cards_.ShowTerm(term->key, term->section, LookupCards::Opening{}))
        cards_.ShowPage(GoneTermPage(), LookupCards::Opening{});
      return;
    case LookupRequest::Kind::WatchOn:
    case LookupRequest::Kind::WatchOff:
      watched_.SetOn(request.kind == LookupRequest::Kind::WatchOn);
      return;
  }
}

void LookupRequests::LookUp(const std::string& utf8, const LookupCards::Opening& opening) {
  if (!handbook_.IndexReady()) {
    const std::string failure = handbook_.IndexFailure();
    // A failed index is reported at once instead of being waited for.
    if (!failure.empty()) {
      cards_.ShowPage(NoIndexPage(failure), opening);
      return;
    }
    // Where to open is taken now: the pointer may have moved on by the time the index is ready.
    waitingText_ = utf8;
    waitingOpening_ = opening;
    // Each new look-up restarts the wait from zero, and start() on a running timer restarts its
    // interval.
    waitedMs_ = 0;
    waitingTimer_->start();
    return;
  }
  const std::vector<search::SearchHit> hits =
      EquallyGoodHits(handbook_.FindInIndex(text::Utf8ToCp1251(utf8), kLookupHitsAsked));
  // Several hits give the choice page; one hit opens its term, with the not-found page when
  // ShowTerm reports it gone.
  if (hits.size() > 1) {
    cards_.ShowPage(ChoicePage(utf8, hits), opening);
  } else if (hits.empty() || !cards_.ShowTerm(hits.front().key, hits.front().section, opening)) {
    cards_.ShowPage(NotFoundPage(utf8), opening);
  }
}

void LookupRequests::TryWaiting() {
  waitedMs_ += kWaitingStepMs;
  // A failure counts as ready, so the parked look-up goes to LookUp, which shows the index's
  // message.
  const bool ready = handbook_.IndexReady() || !handbook_.IndexFailure().empty();
  // Example: after 30 ticks with the index still building, waitedMs_ is 3000, so polling goes on.
  if (!ready && waitedMs_ < kIndexPatienceMs) return;
  waitingTimer_->stop();
  if (!waitingText_) return;
  const std::string text = *waitingText_;
  // Cleared before the attempt, so a look-up that throws is not left parked.
  waitingText_.reset();
  try {
    if (ready) {
      LookUp(text, waitingOpening_);
    } else {
      // Patience ran out: the card says the index is still being built.
      cards_.ShowPage(NoIndexPage(text::Utf8ToCp1251("Указатель для поиска ещё строится. Повторите поиск позже.")),
                      waitingOpening_);
    }
  } catch (const std::exception& error) {
    platform::Boxes().ShowError(error.what());
  }
}

LookupCards::Opening LookupRequests::Pointer() {
  // Only on X11 is the pointer used; elsewhere the default Opening places nothing and takes focus.
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return {};
  return {QCursor::pos(), true};
}

}  // namespace app
