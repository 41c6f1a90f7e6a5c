// Windows on a real screen with a real window manager's frames: the main window fits the screen
// (exactly as designed where it can), every other window starts on it, and the editor comes back
// where the person left it. CTest runs these on a 1024 x 768 screen at 100 % and on a 1366 x 768
// one at 125 % (handbook_desktop_tests_at_125_percent).
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <string>

#include "app/AboutWindow.h"
#include "cards/CardWindow.h"
#include "cards/ArticleEditor.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/desktop/DesktopSession.h"

namespace {

using app_tests::SectionLine;

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Lets the event loop run for a while, as the person's pause does.
void Pause(int milliseconds) {
  QEventLoop pause;
  QTimer::singleShot(milliseconds, &pause, &QEventLoop::quit);
  pause.exec();
}

// Until the window manager has framed the window (Qt learns the frame from it).
bool WaitUntilFramed(const QWidget& window) {
  for (int i = 0; i < 300; ++i) {
    if (window.isVisible() && window.frameGeometry() != window.geometry()) return true;
    Pause(20);
  }
  return false;
}

// Runs `act` on the next modal window once the window manager has framed it, then closes it.
void WhenModalIsFramed(std::function<void(QWidget&)> act) {
  auto* poll = new QTimer;
  poll->setInterval(50);
  QObject::connect(poll, &QTimer::timeout, [poll, act, tries = 0]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    const bool framed = modal && modal->isVisible() && modal->frameGeometry() != modal->geometry();
    if (!framed && ++tries < 200) return;
    poll->stop();
    poll->deleteLater();
    if (!modal) return;
    if (framed) act(*modal);
    modal->close();
  });
  poll->start();
}

class ScreenFitTest : public app_tests::MainWindowTest {};

TEST_F(ScreenFitTest, TheMainWindowIsAsDesignedWhereItFitsAndOnTheScreenWhereItDoesNot) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), app_tests::Term(1, "Анемия", 0)});
  ASSERT_TRUE(WaitUntilFramed(form));
  const QRect frame = form.frameGeometry();
  const QSize frameExtra = frame.size() - form.size();
  const QSize designed(app::MainWindow::kClientWidth, app::MainWindow::kClientHeight);
  const bool designedFits = (designed + frameExtra).width() <= Available().width() &&
                            (designed + frameExtra).height() <= Available().height();
  SCOPED_TRACE("screen " + desktop_testing::ScreenSize() + " at " + std::to_string(qApp->devicePixelRatio()));

  EXPECT_TRUE(Available().contains(frame)) << "title bar and lower rows within reach";
  if (designedFits) {
    EXPECT_EQ(form.size(), designed);
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed";
    // Centred before the frame was known: off by no more than half the frame's height.
    EXPECT_LE((frame.center() - Available().center()).manhattanLength(), frameExtra.height()) << "centred";
  } else {
    EXPECT_NE(form.minimumSize(), form.maximumSize()) << "the person may resize it";
    EXPECT_LE(form.width(), designed.width());
    EXPECT_LT(form.height(), designed.height());
    // The term list gives up the room; the banner and the column keep their sizes.
    EXPECT_EQ(banner()->height(), app::MainWindow::kBannerHeight);
    const QRect grid(termGrid()->mapToGlobal(QPoint(0, 0)), termGrid()->size());
    EXPECT_TRUE(Available().contains(grid)) << "the grid's last rows are on the screen";
    EXPECT_GT(grid.height(), 100);
  }
}

TEST_F(ScreenFitTest, CardsTheEditorAndTheAboutWindowStartOnTheScreen) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), app_tests::Term(1, "Анемия", 0)});
  ASSERT_TRUE(WaitUntilFramed(form));
  form.OpenCurrentTerm();
  cards::CardWindow* card = form.CurrentCard();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(WaitUntilFramed(*card));
  EXPECT_TRUE(Available().contains(card->frameGeometry())) << "card";

  QRect editorFrame;
  cards::ArticleEditor editor(handbook_);
  WhenModalIsFramed([&](QWidget& shown) { editorFrame = shown.frameGeometry(); });
  editor.ShowModal();
  EXPECT_TRUE(Available().contains(editorFrame)) << "editor";

  QRect aboutFrame;
  app::AboutWindow about;
  WhenModalIsFramed([&](QWidget& shown) { aboutFrame = shown.frameGeometry(); });
  about.ShowModal();
  EXPECT_TRUE(Available().contains(aboutFrame)) << "about";
}

// The person puts the editor somewhere and closes it; each later start of the program (a new
// editor reading the stored place) shows it exactly there, the title bar included.
TEST_F(ScreenFitTest, TheEditorStandsWhereItWasLeftAfterEveryRestart) {
  const QPoint left = Available().topLeft() + QPoint(137, 91);
  {
    cards::ArticleEditor editor(handbook_);
    WhenModalIsFramed([&](QWidget& shown) {
      shown.move(left);
      for (int i = 0; i < 100 && shown.frameGeometry().topLeft() != left; ++i) Pause(20);
    });
    editor.ShowModal();
    ASSERT_EQ(editor.frameGeometry().topLeft(), left) << "the window manager put it elsewhere";
  }
  for (int start = 1; start <= 10; ++start) {
    cards::ArticleEditor editor(handbook_);
    QRect frame, inner;
    WhenModalIsFramed([&](QWidget& shown) {
      frame = shown.frameGeometry();
      inner = shown.geometry();
    });
    editor.ShowModal();
    EXPECT_EQ(frame.topLeft(), left) << "start " << start;
    EXPECT_GT(inner.top(), frame.top()) << "a title bar above the fields";
    if (frame.topLeft() != left) break;
  }
}

}  // namespace
