#include "cards/ArticleEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <utility>
#include <vector>

#include "cards/CutFieldsMessage.h"
#include "cards/StoredLines.h"
#include "cards/UnstoredArticleMessages.h"
#include "cards/WindowPlacement.h"
#include "platform/Guarded.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "store/ColumnLengths.h"
#include "text/KorStrUtils.h"
#include "widgets/ScreenPlacement.h"

namespace cards {
namespace {

// Per user, beside the program's other settings.
constexpr std::string_view kPlacementSection = "Software\\Korvand\\Form5";

void PaintInfoBackground(QWidget& field) {
  QPalette colours = field.palette();
  colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
  field.setPalette(colours);
}

QLineEdit* MakeLabeledEdit(QWidget* parent, const QString& caption, int left, int top) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(left, top, 422, 21);
  PaintInfoBackground(*edit);
  auto* label = new QLabel(caption, parent);
  label->setGeometry(left, top - 16, 422, 13);
  label->setBuddy(edit);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(left, 304, 75, 25);
  return button;
}

// Double quotes would end the statement's string literals early.
void QuotesToApostrophes(QString& text) { text.replace(QLatin1Char('"'), QLatin1Char('\'')); }

}  // namespace

// Stays on top so that it comes up above the cards, which stay on top themselves.
ArticleEditor::ArticleEditor(core::Handbook& handbook, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      handbook_(handbook) {
  setWindowTitle(QStringLiteral("Редактор записи"));
  setFixedSize(kClientWidth, kClientHeight);

  headwordField_ = MakeLabeledEdit(this, QStringLiteral("Термин"), 20, 31);
  originField_ = MakeLabeledEdit(this, QStringLiteral("Происхождение"), 20, 79);
  // No more than the columns hold: a longer headword or origin could only be refused on saving.
  headwordField_->setMaxLength(store::kHeadwordColumnLength);
  originField_->setMaxLength(store::kOriginColumnLength);
  descriptionLabel_ = new QLabel(QStringLiteral("Описание"), this);
  descriptionLabel_->setGeometry(20, 111, 422, 13);
  descriptionField_ = new QPlainTextEdit(this);
  descriptionField_->setGeometry(20, 134, 422, 153);
  descriptionField_->setTabChangesFocus(true);
  PaintInfoBackground(*descriptionField_);
  descriptionLabel_->setBuddy(descriptionField_);
  saveButton_ = MakeButton(this, QStringLiteral("Сохранить"), 280);
  saveButton_->setDefault(true);
  leaveButton_ = MakeButton(this, QStringLiteral("Выйти"), 368);

  setTabOrder(headwordField_, originField_);
  setTabOrder(originField_, descriptionField_);
  setTabOrder(descriptionField_, saveButton_);
  setTabOrder(saveButton_, leaveButton_);

  connect(saveButton_, &QPushButton::clicked, this, platform::Guard(this, &ArticleEditor::CleanAndSave));
  // "Выйти" leaves without asking, as it always has.
  connect(leaveButton_, &QPushButton::clicked, this, platform::Guard([this] { QDialog::reject(); }));

  const std::pair<QObject*, const char*> controls[] = {{headwordField_, "LabeledEdit1"}, {originField_, "LabeledEdit2"},
                                                      {descriptionLabel_, "Label1"},             {descriptionField_, "Memo1"},
                                                      {saveButton_, "Button1"},           {leaveButton_, "Button2"}};
  for (const auto& [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
}

ArticleEditor::~ArticleEditor() {
  if (placementUnsaved_) WritePlacement();
}

void ArticleEditor::SetFields(std::string_view headword, std::string_view origin, std::string_view description) {
  // The fields take no more than the columns hold and cut the rest silently.
  cutFields_.clear();
  const struct {
    std::string_view caption;
    std::size_t length;
    int room;
  } fields[] = {{"Термин", headword.size(), headwordField_->maxLength()},
                {"Происхождение", origin.size(), originField_->maxLength()}};
  for (const auto& field : fields)
    if (field.length > static_cast<std::size_t>(field.room))
      cutFields_.push_back({field.caption, field.room, static_cast<int>(field.length) - field.room});
  headwordField_->setText(platform::ToQString(headword));
  originField_->setText(platform::ToQString(origin));
  descriptionField_->setPlainText(platform::ToQString(description));
}

std::string ArticleEditor::Headword() const { return platform::FromQString(headwordField_->text()); }

std::string ArticleEditor::Origin() const { return platform::FromQString(originField_->text()); }

std::string ArticleEditor::Description() const {
  return text::ReplaceAll(platform::FromQString(descriptionField_->toPlainText()), "\n", "\r\n");
}

EditorResult ArticleEditor::ShowModal() { return exec() == QDialog::Accepted ? EditorResult::Ok : EditorResult::Cancel; }

void ArticleEditor::CleanAndSave() {
  if (!FieldsCanBeStored()) return;
  QString headword = headwordField_->text();
  QuotesToApostrophes(headword);
  headwordField_->setText(headword);
  QString origin = originField_->text();
  QuotesToApostrophes(origin);
  originField_->setText(origin);
  QString description = descriptionField_->toPlainText();
  QuotesToApostrophes(description);
  descriptionField_->setPlainText(description);
  accept();
}

bool ArticleEditor::FieldsCanBeStored() {
  const bool headwordBlank = text::IsBlank(Headword());
  if (headwordBlank || text::IsBlank(Description())) {
    platform::Boxes().ShowMessage(BlankFieldsMessage());
    if (headwordBlank)
      headwordField_->setFocus();
    else
      descriptionField_->setFocus();
    return false;
  }
  std::vector<UnkeepableCharacters> fields;
  const std::pair<const char*, QString> texts[] = {
      {"Термин", headwordField_->text()}, {"Происхождение", originField_->text()}, {"Описание", descriptionField_->toPlainText()}};
  for (const auto& [caption, typed] : texts)
    if (std::u32string missing = platform::CodePointsWithoutCp1251(typed); !missing.empty())
      fields.push_back({caption, std::move(missing)});
  if (fields.empty()) return true;
  platform::Boxes().ShowMessage(UnkeepableCharactersMessage(fields));
  SelectFirstUnkeepableCharacter();
  return false;
}

// So the user finds at once what the message names.
void ArticleEditor::SelectFirstUnkeepableCharacter() {
  const auto length = [](const QString& typed, qsizetype at) { return typed.at(at).isHighSurrogate() ? 2 : 1; };
  for (QLineEdit* field : {headwordField_, originField_}) {
    const qsizetype at = platform::FirstWithoutCp1251(field->text());
    if (at < 0) continue;
    field->setFocus();
    field->setSelection(static_cast<int>(at), length(field->text(), at));
    return;
  }
  const QString description = descriptionField_->toPlainText();
  const qsizetype at = platform::FirstWithoutCp1251(description);
  if (at < 0) return;
  QTextCursor cursor = descriptionField_->textCursor();
  cursor.setPosition(static_cast<int>(at));
  cursor.setPosition(static_cast<int>(at + length(description, at)), QTextCursor::KeepAnchor);
  descriptionField_->setTextCursor(cursor);
  descriptionField_->setFocus();
}

void ArticleEditor::showEvent(QShowEvent* event) {
  platform::Guarded([&] {
    QDialog::showEvent(event);
    if (!event->spontaneous()) NoteShownFields();
  });
}

// The stored place is given before the window is shown: given while it is being shown for the
// first time, it would be taken for the inner corner and the editor would creep up by a title bar
// at every start.
// The window is shown even when that fails: a modal editor left hidden would hold its caller's
// loop with nothing to close.
void ArticleEditor::setVisible(bool visible) {
  if (visible && !isVisible()) {
    platform::Guarded([this] {
      ReadPlacement();
      // Once, as the editor opens with the text it is about.
      if (!cutFields_.empty()) platform::Boxes().ShowMessage(CutFieldsMessage(std::exchange(cutFields_, {})));
    });
  }
  QDialog::setVisible(visible);
}

void ArticleEditor::NoteShownFields() {
  shownFields_ = {headwordField_->text(), originField_->text(), descriptionField_->toPlainText()};
  headwordField_->setFocus();
}

// Every way of closing passes here: "Сохранить", "Выйти", Esc and the window's close button.
void ArticleEditor::done(int result) {
  platform::Guarded([this] { WritePlacement(); });
  QDialog::done(result);
}

void ArticleEditor::ReadPlacement() {
  placementUnsaved_ = true;
  const platform::SettingsStore settings;
  const std::optional<std::string> text = ReadStoredLines(settings, kPlacementSection);
  const std::optional<WindowPlacement> placement = text ? PlacementFromText(*text) : std::nullopt;
  // The stored corner is the frame's, as written below; no placement yet: centred.
  if (placement)
    widgets::PlaceOnScreen(*this, QPoint(placement->left, placement->top));
  else
    widgets::CentreOnScreen(*this);
}

// A placement that cannot be written costs the user nothing but the window's place.
void ArticleEditor::WritePlacement() {
  placementUnsaved_ = false;
  const QRect frame = frameGeometry();
  const WindowPlacement placement{frame.left(), frame.top(), width(), height(), logicalDpiY()};
  try {
    platform::SettingsStore settings;
    WriteStoredLines(settings, kPlacementSection, PlacementToText(placement));
  } catch (const platform::SettingsError&) {
  }
}

}  // namespace cards
