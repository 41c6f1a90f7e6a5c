// The outward links, the exit command and the Enter key of the search field.
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUrl>

#include <cstdlib>

#include "browse/TermGrid.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Ansi.h"
#include "tests/support/UrlRecorder.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"
#include "widgets/KorSpeedButton.h"

namespace app_tests {
namespace {

using testing_support::ansi;
using testing_support::UrlRecorder;

// The expected list follows the order of the clicks: item 5 and the banner give the same handbook
// page, item 6 the forum, item 4 the local page.
TEST_F(MainWindowTest, TheLinksOpenTheProducersPagesAndTheLocalPage) {
  // With the variable unset, the producer links must come out as the addresses listed below.
  unsetenv("KORVAND_PRODUCER_URL");
  Start({});
  UrlRecorder browser;
  actionsBar()->Item(5).click();
  actionsBar()->Item(6).click();
  // A release alone, with no press before it, is enough for the banner to open its page.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(400, 50), banner()->mapToGlobal(QPointF(400, 50)),
                      Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(banner(), &release);
  actionsBar()->Item(4).click();
  const QUrl localPage = QUrl::fromLocalFile(QString::fromStdString(ProgramFolder() + "html/index.html"));
  EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl("http://korvand-med.ru/index.php?id=handbook"),
                                         QUrl("http://korvand-med.ru/forum"),
                                         QUrl("http://korvand-med.ru/index.php?id=handbook"), localPage}));
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
  app::MainWindow& form = Start({});
  int closed = 0;
  // Counting Closed catches a close that fires twice or not at all.
  QObject::connect(&form, &app::MainWindow::Closed, [&] { ++closed; });
  actionsBar()->Item(7).click();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(MainWindowTest, EnterInTheSearchFieldPressesTheSearchButtonAndNowhereElse) {
  app::MainWindow& form = Start({});
  // The window has to be active, or setFocus does not move the focus and the assertion in
  // pressEnter fails.
  QApplication::setActiveWindow(&form);
  searchBar()->SetCollapsed(false);
  int searches = 0;
  QObject::connect(searchButton(), &QAbstractButton::clicked, [&] { ++searches; });
  auto pressEnter = [](QWidget* target) {
    target->setFocus();
    // A failed assertion here leaves only the lambda, so the test goes on to its counts.
    ASSERT_EQ(QApplication::focusWidget(), target);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  };
  // The field is empty: the search asks for a longer text.
  boxes_.WillAnswer(platform::MessageAnswer::Ok);
  pressEnter(searchField());
  EXPECT_EQ(searches, 1);
  // Enter in the grid must not reach the search button, so the count stays at one.
  pressEnter(termGrid());
  EXPECT_EQ(searches, 1);
}

}  // namespace
}  // namespace app_tests

