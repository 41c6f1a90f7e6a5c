/*
 * Drives the modal article editor through an EditorScript act that runs inside each ShowModal
 * call, then checks the result, the editor's getters and its widgets. The tests cover layout and
 * tab order, quote rewriting on save, refused saves that keep the dialog open with one message
 * box, the three ways to cancel, Enter handling, line breaks, initial focus, stored placement and
 * the notice for pre-filled text cut to fit. Expected stored texts go through ansi(), while widget
 * contents are compared as Qt strings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <vector>

#include "tests/support/EditorControls.h"
#include "cards/StoredLines.h"
#include "cards/ArticleEditor.h"
#include "cards/UnstoredArticleMessages.h"
#include "core/Handbook.h"
#include "platform/SettingsStore.h"
#include "tests/cards/EditorScript.h"
#include "tests/support/Ansi.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDir.h"

namespace {

using cards::EditorResult;
using cards::ArticleEditor;
using cards_testing::EditorScript;
using testing_support::ansi;

// sendEvent delivers both events at once instead of queueing them, so moved focus or a closed
// dialog is already in effect when this returns.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
}

class EditorWindowTest : public ::testing::Test {
 protected:
  // Points XDG_CONFIG_HOME at this test's temporary folder, so the editor's placement settings
  // start empty for each test and do not touch the user's own.
  EditorWindowTest() { environment_.Set("XDG_CONFIG_HOME", dir_.path().string()); }

  // The script is installed before ShowModal and runs the act once the editor comes up, inside the
  // modal loop, so the act must close the editor for ShowModal to return. Shown() afterwards makes
  // a test fail when the editor never appeared, instead of passing on a default result.
  EditorResult Run(ArticleEditor& editor, std::function<void(ArticleEditor&)> act) {
    EditorScript script(editor, std::move(act));
    const EditorResult result = editor.ShowModal();
    EXPECT_TRUE(script.Shown());
    return result;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedEnvironment environment_;
  // Members are built in declaration order, so dir_ exists before handbook_ takes its path as the
  // program folder.
  core::Handbook handbook_{dir_.path().string() + "/"};
};

TEST_F(EditorWindowTest, LaysOutTheFieldsInTabOrder) {
  ArticleEditor editor(handbook_);
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("Редактор записи"));
  EXPECT_EQ(editor.size(), QSize(463, 340));
  // Equal minimum and maximum sizes mean the user cannot resize the editor.
  EXPECT_EQ(editor.minimumSize(), editor.maximumSize());
  EXPECT_EQ(testing_support::headwordField(editor)->geometry(), QRect(20, 31, 422, 21));
  EXPECT_EQ(testing_support::originField(editor)->geometry(), QRect(20, 79, 422, 21));
  EXPECT_EQ(testing_support::descriptionField(editor)->geometry(), QRect(20, 134, 422, 153));
  EXPECT_EQ(testing_support::descriptionLabel(editor)->text(), QStringLiteral("Описание"));
  EXPECT_EQ(testing_support::saveButton(editor)->text(), QStringLiteral("Сохранить"));
  EXPECT_EQ(testing_support::leaveButton(editor)->text(), QStringLiteral("Выйти"));
  EXPECT_TRUE(testing_support::saveButton(editor)->isDefault());

  std::vector<QWidget*> visited;
  Run(editor, [&](ArticleEditor& shown) {
    // Records the focused widget before each Tab, so the five entries are the starting widget and
    // the four that Tab reaches. For the description to be followed by the save button, Tab in the
    // plain-text field has to move focus instead of inserting a tab character.
    for (int i = 0; i < 5; ++i) {
      visited.push_back(shown.focusWidget());
      PressKey(shown.focusWidget(), Qt::Key_Tab);
    }
    // Closing with reject ends the modal loop so Run can return.
    shown.reject();
  });
  const std::vector<QWidget*> expected{testing_support::headwordField(editor), testing_support::originField(editor), testing_support::descriptionField(editor), testing_support::saveButton(editor),
                                       testing_support::leaveButton(editor)};
  EXPECT_EQ(visited, expected);
}

TEST_F(EditorWindowTest, SaveTurnsDoubleQuotesIntoApostrophesInEveryField) {
  ArticleEditor editor(handbook_);
  // The description's "\n" comes back as "\r\n" below, so saving also converts line breaks to CR
  // LF.
  const EditorResult result = Run(editor, EditorScript::Save("Синдром \"X\"", "лат. \"x\"", "\"Текст\"\nещё"));
  EXPECT_EQ(result, EditorResult::Ok);
  EXPECT_EQ(editor.Headword(), ansi("Синдром 'X'"));
  EXPECT_EQ(editor.Origin(), ansi("лат. 'x'"));
  EXPECT_EQ(editor.Description(), ansi("'Текст'\r\nещё"));
  // The widget itself shows the rewritten text, so a save also updates what the field displays.
  EXPECT_EQ(testing_support::headwordField(editor)->text(), QStringLiteral("Синдром 'X'"));
}

TEST_F(EditorWindowTest, SaveKeepsTheEditorOpenWithTheTextWhenItCannotBeStored) {
  struct Case {
    const char* name;
    const char* headword;
    const char* origin;
    const char* description;
    std::string message;
    QString selected;  // what the editor points the user to
    int focused;       // 0 headword, 1 origin, 2 description
  };
  // Blank means empty or spaces only, and applies only to the headword and the description: the
  // emoji case has an empty origin and fails only on the emoji. Focus goes to the blank field.
  // With unstorable signs, each field lists its code points in order and the first offending sign
  // is selected. In the first such case that is "✓" in the headword. The quotes in "ок" are not
  // listed.
  const Case cases[] = {
      {"empty headword", "", "о", "описание", cards::BlankFieldsMessage(), {}, 0},
      {"headword of spaces", "   ", "о", "", cards::BlankFieldsMessage(), {}, 0},
      {"empty description", "Термин", "о", "", cards::BlankFieldsMessage(), {}, 2},
      {"description of spaces", "Термин", "о", "   ", cards::BlankFieldsMessage(), {}, 2},
      {"signs in every field", "Галочка ✓", "½ от 中文", "✓ 😀 ½ \"ок\"",
       ansi("Статья не сохранена: справочник не может хранить некоторые знаки, они превратились бы в «?».\n"
            "«Термин»: U+2713\n«Происхождение»: U+00BD, U+4E2D, U+6587\n«Описание»: U+2713, U+1F600, U+00BD\n"
            "Удалите или замените их и сохраните статью снова."),
       QStringLiteral("✓"), 0},
      {"an emoji in the description only", "Термин", "", "улыбка 😀",
       ansi("Статья не сохранена: справочник не может хранить некоторые знаки, они превратились бы в «?».\n"
            "«Описание»: U+1F600\nУдалите или замените их и сохраните статью снова."),
       QStringLiteral("😀"), 2},
  };
  // One editor is shown again for every case, so each refusal must leave it ready for the next
  // showing.
  ArticleEditor editor(handbook_);
  for (const Case& c : cases) {
    // A fresh set of scripted boxes for each case, so Shown() holds only this case's messages.
    testing_support::ScriptedMessageBoxes boxes;
    QStringList kept;
    QString selected;
    QWidget* focused = nullptr;
    const EditorResult result = Run(editor, [&](ArticleEditor& shown) {
      EditorScript::Save(c.headword, c.origin, c.description)(shown);
      // Still visible after Save means the save was refused and the dialog stayed open.
      EXPECT_TRUE(shown.isVisible()) << c.name;
      kept = {testing_support::headwordField(shown)->text(), testing_support::originField(shown)->text(), testing_support::descriptionField(shown)->toPlainText()};
      // The selection is read from whichever field has focus. A line edit reports it directly,
      // while the plain-text description, which is not a QLineEdit, reports it through its text
      // cursor.
      if (auto* field = qobject_cast<QLineEdit*>(shown.focusWidget())) selected = field->selectedText();
      if (shown.focusWidget() == testing_support::descriptionField(shown)) selected = testing_support::descriptionField(shown)->textCursor().selectedText();
      focused = shown.focusWidget();
      // Leaving after a refused save is what makes the result Cancel.
      testing_support::leaveButton(shown)->click();
    });
    EXPECT_EQ(result, EditorResult::Cancel) << c.name;
    EXPECT_EQ(kept, (QStringList{QString::fromUtf8(c.headword), QString::fromUtf8(c.origin),
                                 QString::fromUtf8(c.description)}))
        << c.name << ": the text stays as typed, quotes included";
    ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
    EXPECT_EQ(boxes.Shown()[0].kind, testing_support::ShownMessage::Kind::Plain) << c.name;
    EXPECT_EQ(boxes.Shown()[0].text, c.message) << c.name;
    // Blank-field cases have nothing to select, so only their focus is checked.
    if (!c.selected.isEmpty()) {
      EXPECT_EQ(selected, c.selected) << c.name;
    }
    // Indexed by Case::focused, which runs from 0 to 2 in field order.
    const QWidget* fields[] = {testing_support::headwordField(editor), testing_support::originField(editor), testing_support::descriptionField(editor)};
    EXPECT_EQ(focused, fields[c.focused]) << c.name;
  }
}

// The first save is refused because of "✓". After the headword is corrected, the second save
// closes the editor with Ok, and the single box shows that only the refusal produced a message.
TEST_F(EditorWindowTest, OnceCorrectedTheSameEditorSaves) {
  testing_support::ScriptedMessageBoxes boxes;
  ArticleEditor editor(handbook_);
  const EditorResult result = Run(editor, [](ArticleEditor& shown) {
    EditorScript::Save("Термин ✓", "", "описание")(shown);
    ASSERT_TRUE(shown.isVisible());
    testing_support::headwordField(shown)->setText(QStringLiteral("Термин"));
    testing_support::saveButton(shown)->click();
  });
  EXPECT_EQ(result, EditorResult::Ok);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(editor.Headword(), ansi("Термин"));
}

TEST_F(EditorWindowTest, ExitEscapeAndClosingAllCancel) {
  const std::vector<std::pair<const char*, std::function<void(ArticleEditor&)>>> ways{
      {"Выйти", EditorScript::PressExit()},
      {"Esc", [](ArticleEditor& shown) { PressKey(shown.focusWidget(), Qt::Key_Escape); }},
      {"close button", [](ArticleEditor& shown) { shown.close(); }},
  };
  ArticleEditor editor(handbook_);
  for (const auto& [way, act] : ways) {
    // Re-filled before each way, since the previous Run may have changed the fields.
    editor.SetFields(ansi("Гастрит"), "", ansi("\"а\""));
    EXPECT_EQ(Run(editor, act), EditorResult::Cancel) << way;
    // Unlike Save, cancelling leaves the double quotes in place.
    EXPECT_EQ(editor.Description(), ansi("\"а\"")) << way << ": cancelling cleans nothing";
  }
}

// Enter in the multi-line description only starts a new line and keeps the dialog open. Enter in
// the headword triggers the default save button, which closes it with Ok.
TEST_F(EditorWindowTest, EnterInTheDescriptionStartsALineAndInTheHeadwordSaves) {
  ArticleEditor editor(handbook_);
  editor.SetFields(ansi("Гастрит"), "", ansi("один"));
  const EditorResult result = Run(editor, [](ArticleEditor& shown) {
    testing_support::descriptionField(shown)->setFocus();
    // Moving to the end puts the new line after "один", which gives "один\r\n" once stored.
    testing_support::descriptionField(shown)->moveCursor(QTextCursor::End);
    PressKey(testing_support::descriptionField(shown), Qt::Key_Return);
    EXPECT_TRUE(shown.isVisible());
    testing_support::headwordField(shown)->setFocus();
    PressKey(testing_support::headwordField(shown), Qt::Key_Return);
  });
  EXPECT_EQ(result, EditorResult::Ok);
  EXPECT_EQ(editor.Description(), ansi("один\r\n"));
}

TEST_F(EditorWindowTest, StoredLineBreaksComeBackUnchanged) {
  ArticleEditor editor(handbook_);
  editor.SetFields(ansi("Гастрит"), "", ansi("один\r\nдва\r\n\r\nтри"));
  // The stored CR LF breaks split the text into four blocks, including the empty line between
  // "два" and "три". Reading the text back restores the exact stored form without showing the
  // editor.
  EXPECT_EQ(testing_support::descriptionField(editor)->blockCount(), 4);
  EXPECT_EQ(editor.Description(), ansi("один\r\nдва\r\n\r\nтри"));
}

TEST_F(EditorWindowTest, FocusStartsInTheHeadword) {
  ArticleEditor editor(handbook_);
  // The first showing leaves focus in the description. The second one must still start in the
  // headword, so initial focus is set on each showing, not kept from the last one.
  Run(editor, [](ArticleEditor& shown) {
    testing_support::descriptionField(shown)->setFocus();
    shown.reject();
  });
  QWidget* focused = nullptr;
  Run(editor, [&](ArticleEditor& shown) {
    focused = shown.focusWidget();
    shown.reject();
  });
  EXPECT_EQ(focused, testing_support::headwordField(editor));
}

TEST_F(EditorWindowTest, PlacementSurvivesARestart) {
  {
    // The inner scope destroys the first editor before its settings are read back.
    ArticleEditor editor(handbook_);
    Run(editor, [](ArticleEditor& shown) {
      shown.move(123, 77);
      shown.reject();
    });
  }
  const platform::SettingsStore settings;
  const std::optional<std::string> line = settings.ReadText("Software\\Korvand\\Form5", "Line0000000000");
  ASSERT_TRUE(line);
  // The stored line must stay within 80 characters and start with the position the editor was
  // moved to.
  EXPECT_LE(line->size(), 80u);
  EXPECT_EQ(line->rfind("Left=123;Top=77;", 0), 0u) << *line;

  // A new editor on the same settings folder must come up at the stored position.
  ArticleEditor restarted(handbook_);
  QPoint shownAt;
  Run(restarted, [&](ArticleEditor& shown) {
    shownAt = shown.pos();
    shown.reject();
  });
  EXPECT_EQ(shownAt, QPoint(123, 77));
}

TEST_F(EditorWindowTest, DamagedOrUnreachablePlacementCentresTheEditor) {
  // One stored text cannot be parsed and the other places the editor far off any screen. Both must
  // lead to a centred editor.
  const char* stored[] = {"garbage", "Left=-30000;Top=-30000;Width=463;Height=340;PixelsPerInch=96"};
  for (const char* text : stored) {
    {
      // The store lives in its own scope, so it is closed before the editor reads the stored text.
      platform::SettingsStore settings;
      cards::WriteStoredLines(settings, "Software\\Korvand\\Form5", text);
    }
    ArticleEditor editor(handbook_);
    QPoint centre;
    Run(editor, [&](ArticleEditor& shown) {
      centre = shown.frameGeometry().center();
      shown.reject();
    });
    // Placed before it is shown, when its frame is not known yet: a few pixels off still count.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((centre - screenCentre).manhattanLength(), 8) << text;
  }
}

// The editorial tools may pre-fill more than a field holds; the field keeps what fits and the
// editor, as it opens, says which field lost how much.
TEST_F(EditorWindowTest, APrefilledTextLongerThanItsFieldIsSaidToBeCut) {
  testing_support::ScriptedMessageBoxes boxes;
  ArticleEditor editor(handbook_);
  const auto look = [](ArticleEditor& shown) { shown.reject(); };
  // The headword holds 250 signs, so 260 'a' drop 10. The origin holds 2000, so 2005 'b' drop 5.
  // The short description fits and is not named in the message.
  editor.SetFields(std::string(260, 'a'), std::string(2005, 'b'), "d");
  Run(editor, look);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text,
            ansi("Текст не поместился в поле целиком:\n"
                 "«Термин» вмещает 250 знаков, отброшено знаков в конце: 10.\n"
                 "«Происхождение» вмещает 2000 знаков, отброшено знаков в конце: 5.\n"
                 "Проверьте текст перед сохранением."));
  EXPECT_EQ(testing_support::headwordField(editor)->text().size(), 250);
  EXPECT_EQ(testing_support::originField(editor)->text().size(), 2000);

  // Said once, for the text it was about; texts that fit say nothing.
  Run(editor, look);
  // Exactly 250 signs fit, so this showing must add no message.
  editor.SetFields(std::string(250, 'a'), "", "d");
  Run(editor, look);
  // 2001 'b' drop one sign, giving the second message, which names only the origin.
  editor.SetFields("a", std::string(2001, 'b'), "d");
  Run(editor, look);
  // Two messages in all: one for each cut text, none for the repeat showing or the text that fits.
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[1].text.find(ansi("«Термин»")), std::string::npos);
  EXPECT_NE(boxes.Shown()[1].text.find(ansi("«Происхождение» вмещает 2000 знаков, отброшено знаков в конце: 1.")),
            std::string::npos);
}

}  // namespace
