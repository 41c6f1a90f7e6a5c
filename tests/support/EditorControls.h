/*
 * Finds the article editor's child widgets by object name, with one typed helper per control so
 * that tests name each control in one place. A missing control, or one of another type, records a
 * non-fatal test failure and yields nullptr, so callers must check the result.
 */
#pragma once
// The editor's controls, found by their documented names.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "cards/ArticleEditor.h"

namespace testing_support {

template <class T>
T* EditorControl(const cards::ArticleEditor& editor, const char* name) {
  // findChild searches the whole child tree and returns null when no child of type T has that
  // name.
  T* control = editor.findChild<T*>(QString::fromLatin1(name));
  // EXPECT rather than ASSERT, so the test goes on and receives the null pointer.
  EXPECT_NE(control, nullptr) << name;
  return control;
}

inline QLineEdit* headwordField(const cards::ArticleEditor& editor) { return EditorControl<QLineEdit>(editor, "LabeledEdit1"); }
inline QLineEdit* originField(const cards::ArticleEditor& editor) { return EditorControl<QLineEdit>(editor, "LabeledEdit2"); }
inline QLabel* descriptionLabel(const cards::ArticleEditor& editor) { return EditorControl<QLabel>(editor, "Label1"); }
inline QPlainTextEdit* descriptionField(const cards::ArticleEditor& editor) { return EditorControl<QPlainTextEdit>(editor, "Memo1"); }
inline QPushButton* saveButton(const cards::ArticleEditor& editor) { return EditorControl<QPushButton>(editor, "Button1"); }
inline QPushButton* leaveButton(const cards::ArticleEditor& editor) { return EditorControl<QPushButton>(editor, "Button2"); }

}  // namespace testing_support
