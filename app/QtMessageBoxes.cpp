#include "app/QtMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <QCloseEvent>
#include <QKeyEvent>

#include <algorithm>
#include <optional>

#include "app/ArrowWhileAsking.h"
#include "platform/ApplicationTitle.h"
#include "platform/Guarded.h"
#include "platform/QtText.h"

namespace app {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// A message box no larger than the screen. Its own sizing grows the box with the text (and with
// a word too long to wrap), so a long text, such as a server's page where a count was expected,
// would push the box and its buttons off the screen: such a box is cut to the screen, the text
// clipped and the buttons kept. The box sizes itself again on every layout request, so the cut
// follows each time.
class ScreenFittingBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  // Closed by Esc or the window's close button rather than by one of its buttons.
  bool Dismissed() const { return dismissed_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    platform::Guarded([&] {
      if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && escapeButton()) {
        dismissed_ = true;
        reject();
        return;
      }
      QMessageBox::keyPressEvent(event);
    });
  }
  void closeEvent(QCloseEvent* event) override {
    platform::Guarded([&] {
      // The window's close button; a button's own closing comes with the button already clicked.
      if (!clickedButton()) dismissed_ = true;
      QMessageBox::closeEvent(event);
    });
  }
  bool event(QEvent* event) override {
    return platform::Guarded([&] {
      const bool handled = QMessageBox::event(event);
      if (event->type() == QEvent::LayoutRequest) FitToScreen();
      return handled;
    });
  }
  void showEvent(QShowEvent* event) override {
    platform::Guarded([&] {
      QMessageBox::showEvent(event);
      FitToScreen();
    });
  }

 private:
  void FitToScreen() {
    const QRect available = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize room = available.size() - frame;
    if (width() <= room.width() && height() <= room.height()) return;
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        label && label->sizePolicy().verticalPolicy() != QSizePolicy::Ignored)
      label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFixedSize(std::min(width(), room.width()), std::min(height(), room.height()));
    move(available.left() + (room.width() - width()) / 2, available.top());
  }

  bool dismissed_ = false;
};

// The button pressed; none when the box was closed without one (Esc, the close button).
std::optional<QMessageBox::StandardButton> Run(std::string_view text, const std::string& caption,
                                               MessageButtons buttons, MessageIcon icon) {
  // A window that frees itself when closed (the splash at three seconds, a card) must not own the
  // box: freeing it would free the box under the person's eyes, and the box lives on this stack.
  QWidget* owner = QApplication::activeWindow();
  if (owner && owner->testAttribute(Qt::WA_DeleteOnClose)) owner = nullptr;
  ScreenFittingBox box(ToQt(icon), platform::ToQString(caption), platform::ToQString(text), ToQt(buttons), owner);
  // The text often comes from outside (the producer's count reply and message, a statement, an
  // error's words): shown as it is, never guessed to be markup with links in a trusted box.
  box.setTextFormat(Qt::PlainText);
  if (buttons == MessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);
  // Above the cards and the splash, which stay on top: a box under them would block unseen.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  const ArrowWhileAsking arrow;
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  if (box.Dismissed()) return std::nullopt;
  return pressed;
}

}  // namespace

void QtMessageBoxes::ShowMessage(std::string_view text) {
  Run(text, platform::ApplicationTitle(), MessageButtons::Ok, MessageIcon::None);
}

MessageAnswer QtMessageBoxes::Ask(std::string_view text, std::string_view caption, MessageButtons buttons,
                                  MessageIcon icon) {
  switch (Run(text, std::string(caption), buttons, icon).value_or(QMessageBox::Cancel)) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Closing without a button is no choice: "Нет" is one, and some questions tell them apart.
    default: return MessageAnswer::Cancel;
  }
}

void QtMessageBoxes::ShowError(std::string_view message) {
  Run(message, platform::ApplicationTitle(), MessageButtons::Ok, MessageIcon::Error);
}

}  // namespace app
