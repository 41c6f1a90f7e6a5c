// Esc or the close button after typing asks "Сохранить изменения?"; unchanged they close at once,
// and "Выйти" leaves without asking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <optional>
#include <vector>

#include "cards/ArticleEditor.h"
#include "core/Handbook.h"
#include "tests/cards/EditorScript.h"
#include "tests/support/Ansi.h"
#include "tests/support/EditorControls.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDir.h"

namespace {

using cards::EditorResult;
using cards::ArticleEditor;
using platform::MessageAnswer;
using testing_support::ansi;

// Sends Esc to whichever widget holds focus inside the editor, where a real key press would
// arrive.
void PressEscape(ArticleEditor& shown) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers synchronously, so the editor has handled the key before this returns.
  QApplication::sendEvent(shown.focusWidget(), &press);
}

class EditorLeavingTest : public ::testing::Test {
 protected:
  // XDG_CONFIG_HOME points at the temporary directory, so settings written during the test go
  // under it.
  EditorLeavingTest() { environment_.Set("XDG_CONFIG_HOME", dir_.path().string()); }

  testing_support::TempDir dir_;
  testing_support::ScopedEnvironment environment_;
  // The handbook is rooted in the same temporary directory; the path ends with a slash because it
  // is concatenated.
  core::Handbook handbook_{dir_.path().string() + "/"};
};

TEST_F(EditorLeavingTest, EscOrCloseAfterTypingAsksAndDoesWhatTheAnswerSays) {
  // Each way of leaving is tried with each of the three answers below.
  const std::vector<std::pair<const char*, std::function<void(ArticleEditor&)>>> ways{
      {"Esc", PressEscape}, {"close button", [](ArticleEditor& shown) { shown.close(); }}};
  const struct {
    MessageAnswer answer;
    std::optional<EditorResult> result;  // none: the editor stays open
  } answers[] = {{MessageAnswer::Yes, EditorResult::Ok}, {MessageAnswer::No, EditorResult::Cancel},
                 {MessageAnswer::Cancel, std::nullopt}};
  // One editor serves every case; SetFields resets its fields before each showing.
  ArticleEditor editor(handbook_);
  for (const auto& [way, leave] : ways) {
    for (const auto& c : answers) {
      testing_support::ScriptedMessageBoxes boxes;
      boxes.WillAnswer(c.answer);
      editor.SetFields(ansi("Гастрит"), "", ansi("воспаление"));
      bool stayed = false;
      // leave is copied into the capture because a structured binding cannot be captured before
      // C++20.
      cards_testing::EditorScript script(editor, [&, leave = leave](ArticleEditor& shown) {
        // Changing the description makes leaving ask; the double quotes typed here are stored as
        // single quotes, as the Yes case checks.
        testing_support::descriptionField(shown)->setPlainText(QStringLiteral("воспаление \"слизистой\""));
        leave(shown);
        stayed = shown.isVisible();
        // When Cancel kept the editor open, Выйти closes it so that the modal loop ends.
        if (stayed) testing_support::leaveButton(shown)->click();
      });
      // ShowModal returns only after the script's act has closed the editor.
      const EditorResult result = editor.ShowModal();
      ASSERT_EQ(boxes.Shown().size(), 1u) << way;
      EXPECT_EQ(boxes.Shown()[0].text, ansi("Сохранить изменения?"));
      EXPECT_EQ(boxes.Shown()[0].caption, ansi("Редактор записи"));
      EXPECT_EQ(boxes.Shown()[0].buttons, platform::MessageButtons::YesNoCancel);
      EXPECT_EQ(stayed, !c.result.has_value()) << way;
      if (c.result) {
        EXPECT_EQ(result, *c.result) << way;
      }
      if (c.answer == MessageAnswer::Yes) {
        EXPECT_EQ(editor.Description(), ansi("воспаление 'слизистой'")) << way;
      }
    }
  }
}

TEST_F(EditorLeavingTest, UnchangedFieldsAndExitCloseWithoutAsking) {
  testing_support::ScriptedMessageBoxes boxes;
  ArticleEditor editor(handbook_);
  const std::vector<std::pair<const char*, std::function<void(ArticleEditor&)>>> ways{
      {"Esc unchanged", PressEscape},
      {"close unchanged", [](ArticleEditor& shown) { shown.close(); }},
      {"typed and undone", [](ArticleEditor& shown) {
         // Typing and then restoring the original text counts as unchanged, so the Esc that
         // follows asks nothing.
         testing_support::headwordField(shown)->setText(QStringLiteral("Гастри"));
         testing_support::headwordField(shown)->setText(QStringLiteral("Гастрит"));
         PressEscape(shown);
       }},
      {"Выйти after typing", [](ArticleEditor& shown) {
         testing_support::originField(shown)->setText(QStringLiteral("греч."));
         // Выйти closes without asking even though the origin field was changed.
         testing_support::leaveButton(shown)->click();
       }},
  };
  for (const auto& [way, act] : ways) {
    editor.SetFields(ansi("Гастрит"), "", ansi("воспаление"));
    cards_testing::EditorScript script(editor, act);
    // Each way ends as Cancel with no box shown.
    EXPECT_EQ(editor.ShowModal(), EditorResult::Cancel) << way;
    EXPECT_TRUE(boxes.Shown().empty()) << way;
  }
}

TEST_F(EditorLeavingTest, SavingABlankArticleFromTheQuestionKeepsTheEditorOpen) {
  testing_support::ScriptedMessageBoxes boxes;
  boxes.WillAnswer(MessageAnswer::Yes);
  ArticleEditor editor(handbook_);
  editor.SetFields(ansi("Гастрит"), "", ansi("воспаление"));
  bool stayed = false;
  cards_testing::EditorScript script(editor, [&stayed](ArticleEditor& shown) {
    // A description of spaces only is blank, so answering Yes cannot save it.
    testing_support::descriptionField(shown)->setPlainText(QStringLiteral("   "));
    PressEscape(shown);
    // The editor is still open after the refused save; Выйти then ends the loop.
    stayed = shown.isVisible();
    testing_support::leaveButton(shown)->click();
  });
  EXPECT_EQ(editor.ShowModal(), EditorResult::Cancel);
  EXPECT_TRUE(stayed) << "the blank description is named and the text stays";
  // Two boxes: the question, then the one naming the blank description.
  EXPECT_EQ(boxes.Shown().size(), 2u);
}

}  // namespace
