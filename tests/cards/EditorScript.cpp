/*
 * Plays scripted acts against an ArticleEditor each time it is shown, so tests can drive the modal
 * editor without a person. The constructor installs the script as an event filter on the editor
 * and the destructor removes it, so a script acts only while it is in scope. Each Show event
 * queues the next act on a zero timer, which then runs inside the modal loop. Acts are used in
 * order, one per showing, and a showing beyond the last act or an act that leaves the editor open
 * is recorded as a test failure. Save, SaveAsShown and PressExit build common acts from the
 * editor's controls.
 */
#include "tests/support/EditorControls.h"
#include "tests/cards/EditorScript.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace cards_testing {

// A single act is wrapped in a one-element list.
EditorScript::EditorScript(cards::ArticleEditor& editor, Act act) : EditorScript(editor, std::vector<Act>{std::move(act)}) {}

EditorScript::EditorScript(cards::ArticleEditor& editor, std::vector<Act> acts) : editor_(editor), acts_(std::move(acts)) {
  editor_.installEventFilter(this);
}

EditorScript::~EditorScript() { editor_.removeEventFilter(this); }

// The act runs once the modal loop is up, as the person's clicks would.
bool EditorScript::eventFilter(QObject* watched, QEvent* event) {
  // The zero timer lets ShowModal enter its loop first; returning false lets the editor still
  // handle Show itself.
  if (watched == &editor_ && event->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { RunNextAct(); });
  return false;
}

void EditorScript::RunNextAct() {
  // If the editor was hidden before the timer fired, no act is used up.
  if (!editor_.isVisible()) return;
  // Post-increment makes the first showing take act 0, and showings_ then counts the showings that
  // took an act.
  const auto act = static_cast<std::size_t>(showings_++);
  if (act < acts_.size()) {
    acts_[act](editor_);
  } else {
    ADD_FAILURE() << "the editor came up " << showings_ << " times, the script has " << acts_.size() << " acts";
  }
  // Whatever the act did, the modal loop must not outlive it.
  if (editor_.isVisible()) {
    ADD_FAILURE() << "the script left the editor open";
    // reject ends the modal loop, so the test cannot hang on an editor left open.
    editor_.reject();
  }
}

EditorScript::Act EditorScript::Save(const char* headword, const char* origin, const char* description) {
  // Captures the three pointers by value, so the strings they point to must outlive the act.
  return [=](cards::ArticleEditor& editor) {
    testing_support::headwordField(editor)->setText(QString::fromUtf8(headword));
    testing_support::originField(editor)->setText(QString::fromUtf8(origin));
    testing_support::descriptionField(editor)->setPlainText(QString::fromUtf8(description));
    testing_support::saveButton(editor)->click();
  };
}

EditorScript::Act EditorScript::SaveAsShown() {
  return [](cards::ArticleEditor& editor) { testing_support::saveButton(editor)->click(); };
}

EditorScript::Act EditorScript::PressExit() {
  return [](cards::ArticleEditor& editor) { testing_support::leaveButton(editor)->click(); };
}

}  // namespace cards_testing
