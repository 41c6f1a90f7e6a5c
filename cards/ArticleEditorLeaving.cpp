// Leaving the editor by Esc or its close button after typing: the person is asked first.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "cards/ArticleEditor.h"
#include "platform/Guarded.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"

namespace cards {

bool ArticleEditor::FieldsChanged() const {
  return shownFields_ != QStringList{headwordField_->text(), originField_->text(), descriptionField_->toPlainText()};
}

void ArticleEditor::reject() {
  platform::Guarded([this] {
    if (!isVisible() || !FieldsChanged()) {
      QDialog::reject();
      return;
    }
    const platform::MessageAnswer answer =
        platform::Boxes().Ask(platform::FromQString(QStringLiteral("Сохранить изменения?")),
                              platform::FromQString(windowTitle()), platform::MessageButtons::YesNoCancel,
                              platform::MessageIcon::Question);
    if (answer == platform::MessageAnswer::Yes)
      CleanAndSave();  // stays open, with a word, when the fields cannot be stored
    else if (answer == platform::MessageAnswer::No)
      QDialog::reject();
  });
}

}  // namespace cards
