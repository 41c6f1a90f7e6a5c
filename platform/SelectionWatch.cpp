/*
 * Each change of the primary selection restarts a single-shot timer. When the timer fires, Check
 * reads the settled text and emits Held. A selection this program owns stops the timer, so the
 * program's own selections are never announced.
 */
#include "platform/SelectionWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

namespace platform {

SelectionWatch::SelectionWatch(QObject* parent) : QObject(parent), hold_(new QTimer(this)) {
  hold_->setSingleShot(true);
  hold_->setInterval(kHoldMs);
  connect(hold_, &QTimer::timeout, this, &SelectionWatch::Check);
  // Without a clipboard nothing connects, and the watch never fires.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) { Changed(mode); });
}

SelectionWatch::~SelectionWatch() = default;

bool SelectionWatch::Available() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard && clipboard->supportsSelection();
}

void SelectionWatch::SetOn(bool on) {
  // Turning it on where the platform has no selection leaves it off.
  on_ = on && Available();
  // Stopping the timer drops a check that is still pending.
  if (!on_) hold_->stop();
}

void SelectionWatch::Changed(int mode) {
  if (!on_ || mode != QClipboard::Selection) return;
  // Every change starts the wait again: a selection dragged with the mouse changes many times.
  if (QGuiApplication::clipboard()->ownsSelection())
    hold_->stop();
  else
    hold_->start();
}

void SelectionWatch::Check() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  // Checked again because the watch may have been turned off, or the program may have taken the
  // selection, during the wait.
  if (!on_ || clipboard->ownsSelection()) return;
  // simplified() folds the blanks before the length test. "  a\n b " becomes "a b", three
  // characters, within the limit of 60.
  const QString text = clipboard->text(QClipboard::Selection).simplified();
  if (!text.isEmpty() && text.size() <= kLongestText) emit Held(text);
}

}  // namespace platform
