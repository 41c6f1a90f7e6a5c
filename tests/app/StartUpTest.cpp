// Creating the main window on a handbook: the category bar, the first term list, the timers, and
// a database that cannot be opened.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <sys/wait.h>

#include <cstdlib>

#include "browse/TermGrid.h"
#include "browse/TermSearch.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Ansi.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"

namespace app_tests {
namespace {

using testing_support::ansi;

// Sections are given in the order 2, 0, 1 and show in the bar by number, each tagged with its
// index, with the trailing spaces of "Разное  " dropped. Section 0 lists Анемия, Гастрит, Язва,
// and its header is the section's own name, not the bar caption.
TEST_F(MainWindowTest, FillsTheBarInSectionOrderAndListsSectionZeroByHeadword) {
  app::MainWindow& form = Start({SectionLine(2, "Неврология"), SectionLine(0, "Разное  "),
                             SectionLine(1, "Кардиология"), Term(1, "Язва", 0), Term(2, "Анемия", 0),
                             Term(3, "Гастрит", 0), Term(4, "Аритмия", 1)});
  EXPECT_TRUE(boxes_.Shown().empty());
  ASSERT_EQ(categoryBar()->ItemCount(), 3);
  const char* const captions[] = {"Разное", "Кардиология", "Неврология"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(categoryBar()->Item(i).text(), QString::fromUtf8(captions[i]));
    EXPECT_EQ(categoryBar()->Item(i).Tag(), i);
  }
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Гастрит"), ansi("Язва")}));
  EXPECT_EQ(termGrid()->CurrentRow(), 0);
  EXPECT_EQ(Header(), ansi("Общие термины"));  // whatever section 0 is called
  EXPECT_EQ(handbook_.CurrentSection(), 0);
  EXPECT_EQ(form.OpenCards(), 0);
  EXPECT_FALSE(form.Search().AddsIfNotFound());
  // Key preview is on when the database opened; the failing case below expects it off.
  EXPECT_TRUE(form.KeyPreview());
}

TEST_F(MainWindowTest, TheSearchIndexStartsInAWindowThatNeverPaintsItsList) {
  // A shown window starts it after its first paint (the suggestions' tests); a hidden one must
  // not go without.
  app::MainWindow& form = Start({SectionLine(0, "Разное"), Term(1, "Язва", 0), Term(2, "Анемия", 0)});
  // Hidden right after starting, so the window never paints its list; the loop waits up to 60 s
  // for the index anyway.
  form.hide();
  QElapsedTimer waited;
  waited.start();
  while (!handbook_.IndexReady() && handbook_.IndexFailure().empty() && !waited.hasExpired(60000))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(handbook_.IndexReady()) << handbook_.IndexFailure();
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(MainWindowTest, NoSectionsGiveAnEmptyBarAndSectionZeroIsStillListed) {
  // Without section lines the bar is empty, but section 0 still lists Анемия; Аритмия is in
  // section 1.
  Start({Term(1, "Анемия", 0), Term(2, "Аритмия", 1)});
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_EQ(categoryBar()->ItemCount(), 0);
  EXPECT_EQ(GridHeadwords(), std::vector<std::string>{ansi("Анемия")});
}

TEST_F(MainWindowTest, ADatabaseThatCannotBeOpenedGivesTheErrorBoxAndAnEmptyWorkingWindow) {
  app::MainWindow& form = StartWithoutDatabase();
  ASSERT_EQ(boxes_.Errors().size(), 1u);
  // rfind at 0 checks that the text starts with the first cause and the file path.
  EXPECT_EQ(boxes_.Errors()[0].rfind(ansi("Не удалось открыть справочник: файл не найден.\n" + DatabaseFile() + "\n"), 0), 0u)
      << "the first attempt's cause and the file come first: " << boxes_.Errors()[0];
  // The engine speaks English; its lines follow a Russian one that says whose they are.
  EXPECT_NE(boxes_.Errors()[0].find(ansi("\nЧерез локальный сервер базы данных тоже не удалось:\n")), std::string::npos)
      << boxes_.Errors()[0];
  EXPECT_EQ(categoryBar()->ItemCount(), 0);
  EXPECT_EQ(termGrid()->model()->rowCount(), 0);
  EXPECT_FALSE(form.KeyPreview());

  // Still a window: keys and the timers do what they do, nothing more.
  PressInGrid(Qt::Key_Delete, Qt::ControlModifier);
  int checks = 0;
  // The hook counts the update checks the tick makes.
  form.UpdateCheckHook = [&] { ++checks; };
  form.FirstTick();
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(boxes_.Shown().size(), 1u);
  bool closed = false;
  QObject::connect(&form, &app::MainWindow::Closed, [&] { closed = true; });
  // Item 7 of the actions bar closes the window.
  actionsBar()->Item(7).click();
  EXPECT_TRUE(closed);
}

TEST_F(MainWindowTest, ClosingTheWindowCommitsWhatIsStillOpen) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), Term(1, "Анемия", 0)});
  store::SqlExecutor statement(handbook_.Connection());
  statement.SetSQL("insert into EUPHEMIZMS (EUPHEMIZM, DESCRIPTION, SECTION_UID) values (\"" + ansi("Бронхит") +
                   "\", \"x\", 0)");
  // The insert is left uncommitted, so finding Бронхит after the restart proves the close
  // committed it.
  statement.ExecQuery();
  form.close();
  form_.reset();
  handbook_.CloseDatabase();  // as the program does once its windows are gone
  // Starts again on the existing file, which now has to hold both terms.
  StartWithoutDatabase();
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Бронхит")}));
}

TEST(Program, WithoutADisplaySaysSoAndEndsWithAnError) {
  // The redirects send stderr into grep and stdout to /dev/null, so grep's zero exit shows the
  // message was written to stderr.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" KORVAND_EXECUTABLE
                              "' 2>&1 >/dev/null | grep -q 'Корванду нужен экран'";
  EXPECT_EQ(std::system(command.c_str()), 0) << "no message";
  const int status = std::system("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" KORVAND_EXECUTABLE
                                 "' >/dev/null 2>&1");
  // The second run discards all output and checks only that the program ended with exit code 1.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(MainWindowTest, TheFirstTickClosesTheSplashOnceAndEveryTickChecksForUpdates) {
  QPointer<QWidget> splash = new QWidget;
  // WA_DeleteOnClose makes closing delete the splash, which nulls the QPointer once deferred
  // deletes run.
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->show();
  app::MainWindow& form = Start({SectionLine(0, "Общие термины")}, splash);
  EXPECT_TRUE(firstTick()->isActive());
  EXPECT_EQ(firstTick()->interval(), 3000);
  EXPECT_TRUE(hourlyCheck()->isActive());
  // 3,600,000 ms is one hour.
  EXPECT_EQ(hourlyCheck()->interval(), 3600000);

  int checks = 0;
  form.UpdateCheckHook = [&] {
    EXPECT_FALSE(splash && splash->isVisible()) << "the splash must be gone before the check";
    ++checks;
  };
  form.FirstTick();
  // The close schedules deletion through deferred delete, which only happens when these posted
  // events are sent.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());
  EXPECT_FALSE(firstTick()->isActive());
  EXPECT_EQ(checks, 1);
  form.HourlyCheck();
  EXPECT_EQ(checks, 2);
  // The hourly timer keeps running after its tick, while the first tick stopped its own timer.
  EXPECT_TRUE(hourlyCheck()->isActive());
}

}  // namespace
}  // namespace app_tests
