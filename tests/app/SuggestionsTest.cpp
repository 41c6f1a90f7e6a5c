// The suggestions under the search field: shown as the reader types once the index is ready,
// entered with Down, a hit opened with Enter as a result entry is opened, closed with Esc; Enter
// in the field still runs the search of the result list.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

#include <string>
#include <vector>

#include "browse/SuggestionPopup.h"
#include "cards/CardWindow.h"
#include "core/Handbook.h"
#include "platform/QtText.h"
#include "tests/app/SearchWindowFixture.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookLines.h"

namespace app_tests {
namespace {

using testing_support::ansi;

std::vector<std::string> Handbook() { return ThreeCategoryHandbook(); }

class SuggestionsTest : public SearchWindowTest {
 protected:
  app::MainWindow& StartReady(const std::vector<std::string>& lines = Handbook()) {
    app::MainWindow& form = StartSearching(lines);
    WaitForIndex();
    return form;
  }

  // Types the text letter by letter into the focused search field, as the keyboard does.
  void Type(const char* utf8) {
    searchField()->setFocus();
    for (const QChar letter : QString::fromUtf8(utf8)) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
      QApplication::sendEvent(searchField(), &press);
    }
  }

  static void Press(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }

  browse::SuggestionPopup& Popup() { return form_->Suggestions(); }
  std::vector<std::string> Shown() {
    std::vector<std::string> headwords;
    for (const auto& hit : Popup().Hits()) headwords.push_back(hit.headword);
    return headwords;
  }
};

TEST_F(SuggestionsTest, FromTheFirstLetterRankedWithTheirCategories) {
  StartReady();
  Type("т");
  ASSERT_TRUE(Popup().isVisible());
  EXPECT_EQ(Shown(), (std::vector<std::string>{ansi("Тахикардия"), ansi("Тиф")}));
  Type("ахикардии");
  ASSERT_TRUE(Popup().isVisible());
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().front(), ansi("Тахикардия"));
  EXPECT_TRUE(browse::SuggestionText(Popup().Hits().front()).contains(QStringLiteral("Кардиология")));
  // The result list is the search's own: typing leaves it alone.
  EXPECT_EQ(searchResults()->count(), 0);
}

TEST_F(SuggestionsTest, DownEntersEnterOpensTheHitInItsCategory) {
  StartReady();
  Type("ufcnhbn");  // "гастрит" in the other layout
  ASSERT_TRUE(Popup().isVisible());
  Press(searchField(), Qt::Key_Down);
  EXPECT_TRUE(Popup().List().hasFocus());
  EXPECT_EQ(Popup().List().currentRow(), 0);
  Press(&Popup().List(), Qt::Key_Return);
  EXPECT_FALSE(Popup().isVisible());
  EXPECT_EQ(CurrentHeadword(), ansi("Гастрит"));
  EXPECT_EQ(CardKey(), 2);

  // A hit of another category: the grid switches to it first.
  searchField()->clear();
  Type("брадикардию");
  Press(searchField(), Qt::Key_Down);
  Press(&Popup().List(), Qt::Key_Enter);
  EXPECT_EQ(handbook_.CurrentSection(), 1);
  EXPECT_EQ(CurrentHeadword(), ansi("Брадикардия"));
  EXPECT_EQ(CardKey(), 5);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(SuggestionsTest, EnterInTheFieldStillSearchesEscAndUpLeaveThePopup) {
  StartReady();
  Type("кард");
  ASSERT_TRUE(Popup().isVisible());
  Press(searchField(), Qt::Key_Down);
  Press(&Popup().List(), Qt::Key_Up);
  EXPECT_TRUE(searchField()->hasFocus());
  EXPECT_EQ(Popup().List().currentRow(), -1);
  Press(searchField(), Qt::Key_Escape);
  EXPECT_FALSE(Popup().isVisible());
  EXPECT_EQ(searchField()->text(), QStringLiteral("кард"));

  Type("и");
  ASSERT_TRUE(Popup().isVisible());
  Press(searchField(), Qt::Key_Return);
  EXPECT_FALSE(Popup().isVisible());
  EXPECT_EQ(Entries(), (std::vector<SearchEntry>{{ansi("Брадикардия"), 5},
                                                 {ansi("Кардиалгия"), 3},
                                                 {ansi("Тахикардия"), 4},
                                                 {ansi("Эндокардит"), 7}}));
  EXPECT_EQ(CardKey(), 0);
}

TEST_F(SuggestionsTest, TheIndexFollowsAnEditAtOnce) {
  StartReady();
  handbook_.statementRunner.SetSQL(ansi(R"(update EUPHEMIZMS set EUPHEMIZM = "Тифлит" where EUPH_UID = 8)"));
  handbook_.statementRunner.ExecQuery();
  handbook_.database.CommitRetaining();
  ASSERT_TRUE(handbook_.searchIndex.WaitInStep(60000));
  Type("тифлит");
  ASSERT_TRUE(Popup().isVisible());
  EXPECT_EQ(Shown().front(), ansi("Тифлит"));
}

TEST_F(SuggestionsTest, FindSelectedAndReferencesReachAnInflectedHeadwordInAnotherCategory) {
  app::MainWindow& form = StartReady({SectionLine(0, "Общие термины"), SectionLine(1, "Кардиология"),
                                  testing_support::TermLine(1, "Стенокардия", "", "Боль за грудиной.", 1),
                                  testing_support::TermLine(2, "Инфаркт миокарда", "",
                                                            "Начинается как приступ, похожий на стенокардию.", 0)});
  ASSERT_TRUE(handbook_.MoveToKey(2));
  form.OpenCurrentTerm();
  cards::CardWindow* card = form.CurrentCard();
  ASSERT_NE(card, nullptr);
  auto* view = card->findChild<QTextEdit*>(QStringLiteral("HTMLViewer1"));
  ASSERT_NE(view, nullptr);
  const QTextCursor found = view->document()->find(QStringLiteral("стенокардию"));
  ASSERT_FALSE(found.isNull());
  view->setTextCursor(found);
  card->FindSelected();
  EXPECT_EQ(handbook_.CurrentSection(), 1);
  EXPECT_EQ(CurrentHeadword(), ansi("Стенокардия"));
  EXPECT_EQ(card->TermKey(), 1);

  // Back to the first category; a reference in another form finds its headword the same way.
  form.LoadSection(0);
  bool handled = false;
  card->FollowReference(ansi(" Стенокардии."), handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(handbook_.CurrentSection(), 1);
  EXPECT_EQ(card->TermKey(), 1);
  // A word no headword holds leaves the list where it was.
  form.LoadSection(0);
  card->FollowReference(ansi(" Пароксизм."), handled);
  EXPECT_EQ(handbook_.CurrentSection(), 0);
}

}  // namespace
}  // namespace app_tests
