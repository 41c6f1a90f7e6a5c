#pragma once
// A program folder in a temporary folder with a handbook database made from the given data, and
// the main window started on it. The person is scripted.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "browse/AlphabetStrip.h"
#include "browse/TermGrid.h"
#include "core/Handbook.h"
#include "platform/QtText.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDir.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/KorSpeedButton.h"

namespace app_tests {

using testing_support::SectionLine;

inline std::string Term(int uid, const std::string& headword, int section, const std::string& origin = "") {
  return testing_support::TermLine(uid, headword, origin, "x", section);
}

class MainWindowTest : public ::testing::Test {
 protected:
  // The window's own update check must reach neither the user's settings nor any server.
  MainWindowTest() {
    environment_.Set("XDG_CONFIG_HOME", (dir_.path() / "settings").string());
    // The reader's history and favourites too.
    environment_.Set("XDG_DATA_HOME", (dir_.path() / "data").string());
    environment_.Set("KORVAND_PRODUCER_URL", "http://127.0.0.1:1");
  }
  ~MainWindowTest() override { form_.reset(); }

  std::string ProgramFolder() const { return dir_.path().string() + "/"; }
  std::string DatabaseFile() const { return ProgramFolder() + "DB/HANDBOOK.GDB"; }

  // Makes the database and starts the window on it.
  app::MainWindow& Start(const std::vector<std::string>& lines, QWidget* splash = nullptr) {
    testing_support::MakeHandbookDatabase(dir_, lines, "DB/HANDBOOK.GDB");
    return StartWithoutDatabase(splash);
  }

  app::MainWindow& StartWithoutDatabase(QWidget* splash = nullptr) {
    form_ = std::make_unique<app::MainWindow>(handbook_, splash);
    form_->show();
    // Lay the bars out, as the event loop would before the first paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return *form_;
  }

  // The headwords the grid shows, Windows-1251.
  std::vector<std::string> GridHeadwords() const;
  std::string Header() const;
  void PressInGrid(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
  // A left click (or a double click) at `at` of `widget`, as the mouse delivers it: through the
  // application's event delivery, as every event the person makes.
  static void Click(QWidget& widget, QPoint at, bool twice = false);

  // The main window's controls, found by their documented names.
  template <class T>
  T* Control(const char* name) const {
    T* control = form_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QAction* addArticleAction() const { return Control<QAction>("Action1"); }
  QAction* editArticleAction() const { return Control<QAction>("Action2"); }
  QAction* sendChangesAction() const { return Control<QAction>("Action4"); }
  browse::TermGrid* termGrid() const { return Control<browse::TermGrid>("DBGridEh1"); }
  browse::AlphabetStrip* alphabetStrip() const { return Control<browse::AlphabetStrip>("Edit1"); }
  QLabel* banner() const { return Control<QLabel>("Image1"); }
  QLineEdit* searchField() const { return Control<QLineEdit>("JvEdit1"); }
  QListWidget* searchResults() const { return Control<QListWidget>("JvListBox1"); }
  widgets::CollapsibleBar* actionsBar() const { return Control<widgets::CollapsibleBar>("JvXPBar1"); }
  widgets::CollapsibleBar* listBar() const { return Control<widgets::CollapsibleBar>("JvXPBar2"); }
  widgets::CollapsibleBar* toolsBar() const { return Control<widgets::CollapsibleBar>("JvXPBarAction"); }
  widgets::CollapsibleBar* categoryBar() const { return Control<widgets::CollapsibleBar>("JvXPBarCathegory"); }
  widgets::CollapsibleBar* searchBar() const { return Control<widgets::CollapsibleBar>("JvXPBarSearch"); }
  widgets::KorSpeedButton* searchButton() const { return Control<widgets::KorSpeedButton>("KorSpeedButton1"); }
  QMenu* gridMenu() const { return Control<QMenu>("TBXPopupMenu1"); }
  QTimer* firstTick() const { return Control<QTimer>("Timer1"); }
  QTimer* hourlyCheck() const { return Control<QTimer>("Timer2"); }

  testing_support::TempDir dir_;
  testing_support::ScopedEnvironment environment_;
  testing_support::ScriptedMessageBoxes boxes_;
  // As in the program: the handbook's state outlives the windows.
  core::Handbook handbook_{ProgramFolder()};
  std::unique_ptr<app::MainWindow> form_;
};

}  // namespace app_tests
