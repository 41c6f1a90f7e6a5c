/*
 * Closes a card window once the pointer leaves a margin around its frame. A timer owned by the
 * watcher polls the pointer, and the watcher is a child of the card, so it goes when the card
 * does. Attach and Detach find it among the card's direct children by its object name, so a card
 * holds at most one.
 */
#include "app/PointerAwayClose.h"

#include <QCursor>
#include <QTimer>

#include "cards/CardWindow.h"

namespace app {
namespace {

const char* const kName = "PointerAwayClose";

}  // namespace

PointerAwayClose::PointerAwayClose(cards::CardWindow& card) : QObject(&card), card_(card), look_(new QTimer(this)) {
  setObjectName(QString::fromLatin1(kName));
  look_->setInterval(kLookMs);
  connect(look_, &QTimer::timeout, this, &PointerAwayClose::Look);
  look_->start();
}

void PointerAwayClose::Attach(cards::CardWindow& card) {
  if (!card.findChild<PointerAwayClose*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
    new PointerAwayClose(card);
}

void PointerAwayClose::Detach(cards::CardWindow& card) {
  delete card.findChild<PointerAwayClose*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
}

void PointerAwayClose::Look() {
  if (!card_.isVisible() || card_.ToggleOn()) return;
  const int m = kMarginPx;
  // With a margin of 48, a card whose frame spans x 100 to 400 stays open while the pointer's x is
  // between 52 and 448.
  if (!card_.frameGeometry().adjusted(-m, -m, m, m).contains(QCursor::pos())) card_.close();
}

}  // namespace app
