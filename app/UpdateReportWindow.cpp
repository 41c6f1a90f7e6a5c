/*
 * A modal list of titles with an OK button. Callers add or clear titles, then call ShowModal,
 * which blocks in exec until OK, Enter or Esc closes the dialog.
 */
#include "app/UpdateReportWindow.h"

#include <QListWidget>
#include <QPushButton>

#include "app/ArrowWhileAsking.h"
#include "platform/QtText.h"

namespace app {

// Stays on top like every modal window of the program, so the cards cannot hide it.
UpdateReportWindow::UpdateReportWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Список новых и обновленных записей"));
  setFixedSize(kClientWidth, kClientHeight);
  titleList_ = new QListWidget(this);
  titleList_->setObjectName(QStringLiteral("ListBox1"));
  // The list and button sit at fixed pixel positions inside the fixed 419 by 332 client area.
  titleList_->setGeometry(22, 24, 375, 241);
  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("Button1"));
  okButton_->setGeometry(322, 288, 75, 25);
  // As the default button, OK is pressed by Enter; its click accepts the dialog.
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void UpdateReportWindow::AddTitles(const std::vector<std::string>& titles) {
  for (const std::string& title : titles) titleList_->addItem(platform::ToQString(title));
}

void UpdateReportWindow::ClearTitles() { titleList_->clear(); }

void UpdateReportWindow::ShowModal() {
  // This object lives exactly as long as exec runs and is destroyed when the dialog closes.
  const ArrowWhileAsking arrow;
  exec();
}

}  // namespace app
