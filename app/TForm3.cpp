/*
 * A fixed-size, untitled dialog kept above other windows that fills two labels with the operating
 * system and memory text each time it is shown. It also turns left clicks on three labels into
 * actions: Label9 starts a mail to support, and Label7 or lblJvHotLink2 opens the producer's
 * handbook page.
 */
#include "app/TForm3.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/ProducerAddress.h"
#include "platform/QtText.h"
#include "platform/ShellOpen.h"
#include "platform/SystemText.h"
#include "widgets/ScreenPlacement.h"

namespace app {

// Stays on top like every modal window of the program, so the cards cannot hide it.
TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString());
  setFixedSize(kClientWidth, kClientHeight);
  BuildLayout();
  widgets::CentreOnScreen(*this);
}

void TForm3::ShowModal() { exec(); }

void TForm3::FormShow() {
  lblWindowsVersion->setText(platform::ToQString(platform::ThisOperatingSystemText()));
  lblWindowsVersion->adjustSize();
  lblMemory->setText(platform::ToQString(platform::ThisMemoryText()));
}

void TForm3::Label7Click() { platform::ShellOpen(platform::ProducerBaseUrl() + "/index.php?id=handbook"); }

void TForm3::Label9Click() { platform::ShellOpen("mailto:" + platform::SupportEmail()); }

void TForm3::showEvent(QShowEvent* event) {
  // Filled on every show rather than once at construction, so the text matches the system at the
  // moment the dialog opens.
  FormShow();
  QDialog::showEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && (watched == Label7 || watched == lblJvHotLink2 || watched == Label9)) {
    const auto* click = static_cast<QMouseEvent*>(event);
    const auto* label = static_cast<QWidget*>(watched);
    // A release counts as a click only when it lands inside the label, so pressing and then
    // dragging off the label opens nothing.
    if (click->button() == Qt::LeftButton && label->rect().contains(click->position().toPoint())) {
      if (watched == Label9)
        Label9Click();
      else
        Label7Click();
    }
    // Returning false lets the label still receive its own release after the action has run.
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace app
