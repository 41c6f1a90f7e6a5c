// Writes land on the article the reader chose, whatever a transfer on the event loop does to the
// term list meanwhile: the editor's save, Ctrl+Delete, and an update accepted while the editor is
// open. The producer is a real slow server on 127.0.0.1.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "cards/CardWindow.h"
#include "cards/ArticleEditor.h"
#include "store/SqlExecutor.h"
#include "tests/app/ProducerExchangeFixture.h"
#include "tests/support/UpdateDocumentBuilder.h"
#include "tests/support/Ansi.h"
#include "tests/support/EditorControls.h"

namespace app_tests {
namespace {

using namespace std::chrono_literals;
using platform::MessageAnswer;
using testing_support::ansi;

class ChosenArticleTest : public ProducerExchangeTest {
 protected:
  // Анемия (1) and Бронхит (2) in the first category, Анемия current; the editor in its place.
  app::MainWindow& StartWithEditor() {
    app::MainWindow& form = StartOnHandbook();
    editor_ = std::make_unique<cards::ArticleEditor>(handbook_);
    form.SetEditor(editor_.get());
    return form;
  }

  // "Редактировать статью" on the current row; `whileOpen` runs once the editor is up.
  void EditWhile(app::MainWindow& form, std::function<void()> whileOpen) {
    QTimer::singleShot(0, &form, std::move(whileOpen));
    editArticleAction()->trigger();
  }

  // Types into the editor and presses "Сохранить"; the editor's exec returns once the caller's
  // timer handler has ended.
  void SaveInEditor(const char* headword, const char* description) {
    testing_support::headwordField(*editor_)->setText(QString::fromUtf8(headword));
    testing_support::descriptionField(*editor_)->setPlainText(QString::fromUtf8(description));
    testing_support::saveButton(*editor_)->click();
  }

  // Lets the event loop run until `done` holds or the time is up.
  static bool SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limit.count()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
  }

  std::vector<std::string> Rows() const {
    return Committed("select EUPH_UID || ':' || EUPHEMIZM || ':' || coalesce(CHANGED, '') from EUPHEMIZMS "
                     "order by EUPH_UID");
  }

  // An update that brings a term listed before every other one.
  void OfferAnUpdateListedFirst() {
    exchange_test::UpdateDocumentBuilder update;
    update.categories = {{"0", ansi("Общие термины")}};
    update.terms = {{"500", "0", ansi("Абсцесс"), "", ansi("сосуд")}};
    document_ = update.Signed();
    countReply_ = "1|100";
  }

  std::unique_ptr<cards::ArticleEditor> editor_;
};

// The hour strikes while the editor is open on Анемия; the person saves, and clicks Бронхит before
// the editor's loop has ended. The save goes to Анемия, and the check runs after the editor closed.
TEST_F(ChosenArticleTest, TheEditorSavesOntoTheArticleItWasOpenedFor) {
  app::MainWindow& form = StartWithEditor();
  countDelay_ = 1500ms;
  bool waitedForTheEditor = false;
  EditWhile(form, [&] {
    QTimer::singleShot(300, &form, [&] {
      SaveInEditor("Анемия новая", "новый текст");
      handbook_.MoveToKey(2);  // the person's click on Бронхит
    });
    form.HourlyCheck();
    waitedForTheEditor = form.CheckWaiting();
  });

  EXPECT_TRUE(waitedForTheEditor);
  EXPECT_EQ(Rows(), (std::vector<std::string>{ansi("1:Анемия новая:+"), ansi("2:Бронхит:")}));
  EXPECT_EQ(handbook_.CurrentKey(), 2) << "the person's row stays current";
  // Never lost: once the editor is gone the check asks the producer.
  EXPECT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));
  EXPECT_FALSE(form.CheckWaiting());
}

// An article gone while the editor was open is said so, and the editor comes back with the text.
TEST_F(ChosenArticleTest, ASaveOntoAnArticleGoneMeanwhileBringsTheEditorBack) {
  app::MainWindow& form = StartWithEditor();
  QString again;
  // The error is said, then the editor comes back: the person reads it and leaves.
  boxes_.WhileShown([&] {
    QTimer::singleShot(0, &form, [&] {
      again = testing_support::headwordField(*editor_)->text();
      testing_support::leaveButton(*editor_)->click();
    });
  });
  EditWhile(form, [&] {
    store::SqlExecutor statement(handbook_.Connection());
    statement.SetSQL("delete from EUPHEMIZMS where EUPH_UID = 1");
    statement.ExecQuery();
    handbook_.Connection().CommitRetaining();
    SaveInEditor("Анемия новая", "новый текст");
  });

  ASSERT_EQ(boxes_.Errors().size(), 1u);
  EXPECT_EQ(boxes_.Errors()[0], ansi("Запись не сохранена: её больше нет в справочнике."));
  EXPECT_EQ(again, QStringLiteral("Анемия новая"));
  EXPECT_EQ(Rows(), std::vector<std::string>{ansi("2:Бронхит:")});
}

// Ctrl+Delete on Анемия; while "Delete record?" is up the scheduled check fetches an update that
// lists the category again with a new first term, and the person clicks Бронхит. Анемия goes.
TEST_F(ChosenArticleTest, CtrlDeleteDeletesTheTermItAskedAbout) {
  StartOnHandbook();
  OfferAnUpdateListedFirst();
  countDelay_ = 300ms;
  // The offer and the report question come while "Delete record?" is up, so they are answered first.
  boxes_.WillAnswer(MessageAnswer::Yes);  // the offer
  boxes_.WillAnswer(MessageAnswer::No);   // no report
  boxes_.WillAnswer(MessageAnswer::Ok);   // Delete record?
  boxes_.WhileShown([&] {
    if (boxes_.Shown().size() != 1) return;
    form_->HourlyCheck();
    handbook_.MoveToKey(2);
  });
  PressInGrid(Qt::Key_Delete, Qt::ControlModifier);

  ASSERT_EQ(server_.Requests().size(), 2u) << "the count and the update";
  EXPECT_EQ(Rows(), (std::vector<std::string>{ansi("2:Бронхит:"), ansi("500:Абсцесс:")}));
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Абсцесс"), ansi("Бронхит")}));
  EXPECT_EQ(handbook_.CurrentKey(), 2);
}

// The hour strikes while the editor is open on Анемия, and the producer has an update that adds a
// term listed first. The check waits for the editor; the edit lands on Анемия, then the update is
// offered and applied.
TEST_F(ChosenArticleTest, AnUpdateDueWhileTheEditorIsOpenWaitsAndTheEditLandsOnItsArticle) {
  app::MainWindow& form = StartWithEditor();
  OfferAnUpdateListedFirst();
  countDelay_ = 300ms;
  boxes_.WillAnswer(MessageAnswer::Yes);  // the offer
  boxes_.WillAnswer(MessageAnswer::No);   // no report
  EditWhile(form, [&] {
    form.HourlyCheck();
    SaveInEditor("Анемия новая", "новый текст");
  });

  EXPECT_TRUE(SpinUntil([&] { return boxes_.Shown().size() == 2; }));
  EXPECT_EQ(Rows(), (std::vector<std::string>{ansi("1:Анемия новая:+"), ansi("2:Бронхит:"), ansi("500:Абсцесс:")}));
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Абсцесс"), ansi("Анемия новая"), ansi("Бронхит")}));
}

// From the first moment of a send, before any progress shows, no window takes input: not the main
// window and not a card, from which an edit would lose its mark when the send is settled.
TEST_F(ChosenArticleTest, WhileASendRunsNoWindowTakesInputCardsIncluded) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), testing_support::TermLine(2, "Бронхит", "", "x", 0, "+")});
  form.UpdateCheckHook = nullptr;
  form.OpenCurrentTerm();
  cards::CardWindow* card = form.CurrentCard();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->isEnabled());
  bool cardUsable = true;
  bool formUsable = true;
  boxes_.WillAnswer(MessageAnswer::Yes);
  boxes_.WhileShown([&] {
    if (boxes_.Shown().size() != 1) return;  // the question before sending
    cardUsable = card->isEnabled();
    formUsable = form.isEnabled();
  });
  sendChangesAction()->trigger();
  EXPECT_FALSE(cardUsable);
  EXPECT_FALSE(formUsable);
  EXPECT_TRUE(card->isEnabled());
  EXPECT_TRUE(form.isEnabled());
}

}  // namespace
}  // namespace app_tests
