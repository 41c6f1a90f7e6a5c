#pragma once
// The article editor "Редактор записи": headword, origin and description, shown modally for
// adding and for editing. Created once at start-up and reused; it remembers where the user put it.
#include <QDialog>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

#include "cards/CutFieldsMessage.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace core {
class Handbook;
}

namespace cards {

enum class EditorResult { Ok = 1, Cancel = 2 };

class ArticleEditor : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 463;
  static constexpr int kClientHeight = 340;

  // Adding and editing write to `handbook`'s database.
  explicit ArticleEditor(core::Handbook& handbook, QWidget* parent = nullptr);
  ~ArticleEditor() override;

  core::Handbook& Handbook() const { return handbook_; }

  // The three fields as Windows-1251 text; the description's line breaks are CR LF, as the
  // handbook's texts keep them. A headword or origin longer than its field is cut to fit, and the
  // editor says so when it next comes up.
  void SetFields(std::string_view headword, std::string_view origin, std::string_view description);
  std::string Headword() const;
  std::string Origin() const;
  std::string Description() const;

  // Shows the editor modally; Ok after "Сохранить", Cancel after "Выйти", Esc or closing. The
  // fields keep their text afterwards, so the editor can be shown again as the user left it.
  EditorResult ShowModal();

  // Closes with Ok only when the handbook can store the fields as typed: a headword and a
  // description that are not blank, and no character outside Windows-1251. Otherwise it says
  // why and the editor stays open with the text.
  void CleanAndSave();

  // Showing reads the stored placement first (see ReadPlacement).
  void setVisible(bool visible) override;
  // Whether the fields differ from what they held when the editor was shown.
  bool FieldsChanged() const;
  // Esc and the window's close button: changed fields are not thrown away without asking.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void NoteShownFields();
  bool FieldsCanBeStored();
  void SelectFirstUnkeepableCharacter();
  void ReadPlacement();
  void WritePlacement();

  core::Handbook& handbook_;
  bool placementUnsaved_ = false;
  std::vector<CutField> cutFields_;
  QStringList shownFields_;  // the fields as the editor was shown with them

  QLineEdit* headwordField_;   // "Термин"
  QLineEdit* originField_;   // "Происхождение"
  QLabel* descriptionLabel_;            // "Описание"
  QPlainTextEdit* descriptionField_;     // the description
  QPushButton* saveButton_;      // "Сохранить"
  QPushButton* leaveButton_;      // "Выйти"

};

}  // namespace cards
