/*
 * Reads the primary selection where the clipboard supports one, else the clipboard text. The
 * result is empty without a clipboard.
 */
#include "platform/SelectionText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

QString ReadSelectionText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return {};
  return clipboard->text(clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard);
}

}  // namespace platform
