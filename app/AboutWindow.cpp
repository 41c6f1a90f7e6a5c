/*
 * A fixed-size dialog whose three link labels route their clicks through its own event filter,
 * which opens the product page or a new support message. Each time the dialog is shown, showEvent
 * refills the operating system and memory texts before the base class shows it. Both handlers run
 * inside platform::Guarded.
 */
#include "app/AboutWindow.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/Guarded.h"
#include "platform/ProducerAddress.h"
#include "platform/QtText.h"
#include "platform/ShellOpen.h"
#include "platform/SystemText.h"
#include "widgets/ScreenPlacement.h"

namespace app {

// Stays on top like every modal window of the program, so the cards cannot hide it.
AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString());
  setFixedSize(kClientWidth, kClientHeight);
  BuildLayout();
  widgets::CentreOnScreen(*this);
}

void AboutWindow::ShowModal() { exec(); }

void AboutWindow::ShowSystemInformation() {
  // adjustSize lets the system label grow to fit its new text, while the memory label keeps the
  // fixed right-aligned box that BuildLayout gave it.
  systemText_->setText(platform::ToQString(platform::ThisOperatingSystemText()));
  systemText_->adjustSize();
  memoryText_->setText(platform::ToQString(platform::ThisMemoryText()));
}

void AboutWindow::OpenProductPage() { platform::ShellOpen(platform::ProducerBaseUrl() + "/index.php?id=handbook"); }

void AboutWindow::WriteToSupport() { platform::ShellOpen("mailto:" + platform::SupportEmail()); }

void AboutWindow::showEvent(QShowEvent* event) {
  platform::Guarded([&] {
    ShowSystemInformation();
    QDialog::showEvent(event);
  });
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  return platform::Guarded([&] {
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == siteLink_ || watched == siteLinkOnPicture_ || watched == mailLink_)) {
      const auto* click = static_cast<QMouseEvent*>(event);
      const auto* label = static_cast<QWidget*>(watched);
      // A click counts only when the left button is released over the label itself, so a press
      // that is dragged off the label opens nothing.
      if (click->button() == Qt::LeftButton && label->rect().contains(click->position().toPoint())) {
        if (watched == mailLink_)
          WriteToSupport();
        else
          OpenProductPage();
      }
      // Returning false still lets the label receive the release after the link has been followed.
      return false;
    }
    return QDialog::eventFilter(watched, event);
  });
}

}  // namespace app
