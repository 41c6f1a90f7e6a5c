// The update report: its frame and controls, the titles in the order given, and closing it.
#include "app/UpdateReportWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/support/Ansi.h"

namespace {

using testing_support::ansi;

// Reads the row texts of the list named "ListBox1" in row order; it needs that list to exist,
// which the frame test asserts.
QStringList Titles(const app::UpdateReportWindow& report) {
  QStringList titles;
  const auto* list = report.findChild<QListWidget*>(QStringLiteral("ListBox1"));
  for (int row = 0; row < list->count(); ++row) titles << list->item(row)->text();
  return titles;
}

// Equal minimum and maximum sizes keep the dialog from being resized, and sorting switched off
// keeps the titles in the order they were added, which the next test relies on.
TEST(ReportWindow, AFixedStayOnTopDialogWithItsListAndOkButton) {
  app::UpdateReportWindow report;
  EXPECT_EQ(report.windowTitle(), QStringLiteral("Список новых и обновленных записей"));
  EXPECT_EQ(report.size(), QSize(419, 332));
  EXPECT_EQ(report.minimumSize(), report.maximumSize());
  EXPECT_TRUE(report.windowFlags() & Qt::WindowStaysOnTopHint);
  const auto* list = report.findChild<QListWidget*>(QStringLiteral("ListBox1"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->geometry(), QRect(22, 24, 375, 241));
  EXPECT_FALSE(list->isSortingEnabled());
  const auto* ok = report.findChild<QPushButton*>(QStringLiteral("Button1"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_EQ(ok->geometry(), QRect(322, 288, 75, 25));
  EXPECT_TRUE(ok->isDefault());
}

// The second AddTitles call appends rather than replaces, so the three titles show in call order;
// the texts go in through ansi and come back as plain QStrings of the same words.
TEST(ReportWindow, ListsTheTitlesInTheOrderGivenUntilCleared) {
  app::UpdateReportWindow report;
  report.AddTitles({ansi("Язва"), ansi("Анемия")});
  report.AddTitles({ansi("Гастрит")});
  EXPECT_EQ(Titles(report), (QStringList{QStringLiteral("Язва"), QStringLiteral("Анемия"), QStringLiteral("Гастрит")}));
  report.ClearTitles();
  EXPECT_TRUE(Titles(report).isEmpty());
}

TEST(ReportWindow, EnterAndEscCloseIt) {
  // Each key gets a fresh dialog, so the second key is not tested on a dialog the first one
  // already closed.
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    app::UpdateReportWindow report;
    bool shown = false;
    // A zero-delay timer fires only once ShowModal's event loop runs, so `shown` proves the dialog
    // was on screen when the key arrived; the key goes to the focused child when there is one.
    QTimer::singleShot(0, [&] {
      shown = report.isVisible();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(report.focusWidget() ? report.focusWidget() : &report, &press);
    });
    // Tied to `report`, so this timer goes away with the dialog at the end of each pass and cannot
    // fire in the next one.
    QTimer::singleShot(5000, &report, &QDialog::reject);  // a key that did nothing fails below
    report.ShowModal();
    EXPECT_TRUE(shown) << key;
    EXPECT_FALSE(report.isVisible()) << key;
  }
}

}  // namespace
