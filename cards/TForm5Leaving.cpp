// Leaving the editor by Esc or its close button after typing: the person is asked first.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "cards/TForm5.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"

namespace cards {

bool TForm5::FieldsChanged() const {
  return shownFields_ != QStringList{LabeledEdit1->text(), LabeledEdit2->text(), Memo1->toPlainText()};
}

void TForm5::reject() {
  if (!isVisible() || !FieldsChanged()) {
    QDialog::reject();
    return;
  }
  const platform::MessageAnswer answer =
      platform::Boxes().Ask(platform::FromQString(QStringLiteral("Сохранить изменения?")),
                            platform::FromQString(windowTitle()), platform::MessageButtons::YesNoCancel,
                            platform::MessageIcon::Question);
  if (answer == platform::MessageAnswer::Yes)
    Button1Click();  // stays open, with a word, when the fields cannot be stored
  else if (answer == platform::MessageAnswer::No)
    QDialog::reject();
}

}  // namespace cards
