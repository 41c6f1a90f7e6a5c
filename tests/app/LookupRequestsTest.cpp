// Look-ups from outside the window (`korvand TEXT`, --popup, a later start's request): the
// requests as they travel, which hits a look-up shows, and the look-up cards on a real handbook.
#include "app/LookupRequests.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "app/LookupAnswer.h"
#include "app/LookupPages.h"
#include "app/LookupRequest.h"
#include "cards/ArticleDesk.h"
#include "cards/ArticleView.h"
#include "cards/CardWindow.h"
#include "tests/app/SearchWindowFixture.h"
#include "tests/support/Ansi.h"

namespace app_tests {
namespace {

using Kind = app::LookupRequest::Kind;
using testing_support::ansi;

TEST(LookupRequest, TravelsAsItWasAndBytesNoStartSendsAreRefused) {
  for (const app::LookupRequest& request :
       {app::LookupRequest{Kind::Raise, ""}, app::LookupRequest{Kind::Show, "острый гастрит"},
        app::LookupRequest{Kind::Popup, ""}, app::LookupRequest{Kind::Popup, "тиф"},
        app::LookupRequest{Kind::WatchOn, ""}, app::LookupRequest{Kind::WatchOff, ""},
        app::LookupRequest{Kind::Term, "95:2"}})
    EXPECT_EQ(app::DecodeRequest(app::EncodeRequest(request)), request) << app::EncodeRequest(request);
  for (const char* bytes : {"", "show", "show\n", "show\n  \n ", "raise\nтекст", "watch-on\nx", "open\nгастрит", "term\nгастрит",
                            "term\n95:"})
    EXPECT_EQ(app::DecodeRequest(bytes), std::nullopt) << bytes;
  // A long text is cut at a letter's end, never inside one.
  const std::string longText(2000, 'x');
  EXPECT_EQ(app::LookupText(longText).size(), app::kLookupTextBytes);
  std::string letters;
  while (letters.size() < 2000) letters += "ж";
  const std::string cut = app::LookupText(letters);
  EXPECT_LE(cut.size(), app::kLookupTextBytes);
  EXPECT_EQ(cut.size() % 2, 0u);
  EXPECT_EQ(app::LinkText("http://korvand"), std::nullopt);
  EXPECT_EQ(app::LinkText("korvand:%zz%"), "%zz%") << "a broken escape stays as it was";
}

search::SearchHit Hit(int key, search::HitPlace place) {
  search::SearchHit hit;
  hit.key = key;
  hit.place = place;
  return hit;
}

TEST(LookupAnswer, ListsTheHitsTiedWithTheBestOnlyForTheHeadwordAndItsForms) {
  using P = search::HitPlace;
  const struct {
    std::vector<search::SearchHit> hits;
    std::vector<int> shown;
  } cases[] = {
      {{}, {}},
      {{Hit(1, P::Headword)}, {1}},
      {{Hit(1, P::Headword), Hit(2, P::HeadwordStart)}, {1}},
      {{Hit(1, P::Headword), Hit(2, P::Headword), Hit(3, P::HeadwordForm)}, {1, 2}},
      {{Hit(1, P::HeadwordForm), Hit(2, P::HeadwordForm), Hit(3, P::Origin)}, {1, 2}},
      // Past the headword the index's own ranking decides.
      {{Hit(1, P::HeadwordStart), Hit(2, P::HeadwordStart)}, {1}},
      {{Hit(1, P::ArticleWords), Hit(2, P::ArticleWords)}, {1}},
  };
  for (const auto& c : cases) {
    std::vector<int> shown;
    for (const search::SearchHit& hit : app::EquallyGoodHits(c.hits)) shown.push_back(hit.key);
    EXPECT_EQ(shown, c.shown);
  }
  search::SearchHit hit = Hit(42, P::Headword);
  hit.section = 7;
  const auto chosen = app::ChosenTermOf(app::ChoiceLink(hit));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->key, 42);
  EXPECT_EQ(chosen->section, 7);
  for (const char* href : {" Гастрит.", "korvand-term:", "korvand-term:1", "korvand-term:x:1", "korvand-term:1:2:3"})
    EXPECT_EQ(app::ChosenTermOf(href), std::nullopt) << href;
}

class LookupRequestsTest : public SearchWindowTest {
 protected:
  void StartWith(const std::vector<std::string>& lines) {
    StartSearching(lines);
    lookups_ = std::make_unique<app::LookupRequests>(handbook_, *form_);
  }
  ~LookupRequestsTest() override { lookups_.reset(); }

  void Carry(Kind kind, const char* utf8) { lookups_->Carry(app::LookupRequest{kind, utf8}); }
  cards::CardWindow* LookupCard() const { return lookups_->Cards().CurrentCard(); }
  std::string CardText() const {
    return LookupCard() ? LookupCard()->findChild<cards::ArticleView*>("HTMLViewer1")->toPlainText().toStdString() : "";
  }

  std::unique_ptr<app::LookupRequests> lookups_;
};

// The handbook's words in other forms and cases find their article in a card of the look-ups' own;
// the main window's card keeps its article, and the toggle keeps its meaning among look-up cards.
TEST_F(LookupRequestsTest, ShowsTheBestHitInALookupCardOfItsOwnThatTheToggleKeeps) {
  StartWith(ThreeCategoryHandbook());
  // Asked before the index is ready (a start with a text): the card comes once it is.
  Carry(Kind::Show, "гастриты");
  EXPECT_EQ(LookupCard(), nullptr);
  WaitForSearchIndex();
  QElapsedTimer waited;
  waited.start();
  while (!LookupCard() && !waited.hasExpired(5000)) QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_NE(LookupCard(), nullptr);
  EXPECT_EQ(LookupCard()->TermKey(), 2);
  EXPECT_EQ(LookupCard()->windowTitle(), QStringLiteral("Гастрит — Корванд"));
  EXPECT_TRUE(LookupCard()->isVisible());

  form_->OpenCurrentTerm();
  cards::CardWindow* mainCard = form_->CurrentCard();
  ASSERT_NE(mainCard, nullptr);
  ASSERT_NE(mainCard, LookupCard());
  const int mainKey = mainCard->TermKey();

  cards::CardWindow* first = LookupCard();
  lookups_->Receive(QByteArray::fromStdString(app::EncodeRequest({Kind::Show, "ТИФ"})));
  EXPECT_EQ(LookupCard(), first) << "toggle off: the look-up card is reused";
  EXPECT_EQ(first->TermKey(), 8);
  EXPECT_EQ(mainCard->TermKey(), mainKey) << "the main window's card is never a look-up's";

  first->SetToggle(true);
  Carry(Kind::Show, "аритмия");
  ASSERT_NE(LookupCard(), first);
  EXPECT_EQ(LookupCard()->TermKey(), 6);
  EXPECT_TRUE(LookupCard()->ToggleOn());
  EXPECT_EQ(first->TermKey(), 8) << "a kept card keeps its article";
  EXPECT_EQ(form_->CurrentCard(), mainCard);
  lookups_->Receive("open\nтиф");
  EXPECT_EQ(LookupCard()->TermKey(), 6) << "bytes no start sends change nothing";

  // A hit of the desktop's search names its term; one deleted meanwhile is said to be gone.
  LookupCard()->SetToggle(false);
  Carry(Kind::Term, "7:2");
  EXPECT_EQ(LookupCard()->TermKey(), 7);
  EXPECT_EQ(handbook_.CurrentSection(), 2);
  Carry(Kind::Term, "99:2");
  EXPECT_EQ(LookupCard()->TermKey(), 0);
  EXPECT_NE(CardText().find("Этой статьи больше нет"), std::string::npos) << CardText();
}

TEST_F(LookupRequestsTest, EquallyGoodHitsAreListedToChooseFromAndNothingFoundIsSaid) {
  std::vector<std::string> lines = ThreeCategoryHandbook();
  lines.push_back(Term(9, "Кома", 0));
  lines.push_back(Term(10, "Кома", 2));
  StartWith(lines);
  WaitForSearchIndex();
  Carry(Kind::Show, "кома");
  ASSERT_NE(LookupCard(), nullptr);
  EXPECT_EQ(LookupCard()->TermKey(), 0);
  auto* view = LookupCard()->findChild<cards::ArticleView*>("HTMLViewer1");
  const QStringList links = view->AnchorHrefs();
  ASSERT_EQ(links.size(), 2);
  EXPECT_NE(CardText().find("Общие термины"), std::string::npos) << CardText();
  EXPECT_NE(CardText().find("Инфекции"), std::string::npos) << CardText();
  bool handled = false;
  LookupCard()->FollowReference(links[1].toStdString(), handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(LookupCard()->TermKey(), 10);
  EXPECT_EQ(handbook_.CurrentSection(), 2);

  Carry(Kind::Show, "<b>Ъъъъ</b>");
  EXPECT_EQ(LookupCard()->TermKey(), 0);
  EXPECT_NE(CardText().find("«<b>Ъъъъ</b>» в справочнике не найдено"), std::string::npos)
      << "said as text, never as markup: " << CardText();
}

// --popup: the selection where the platform has one, else the clipboard (the offscreen platform
// has none); an empty one is answered with what to do.
TEST_F(LookupRequestsTest, APopupLooksUpTheSelectionAndSaysWhatToDoWhenThereIsNone) {
  StartWith(ThreeCategoryHandbook());
  WaitForSearchIndex();
  QGuiApplication::clipboard()->setText(QString());
  Carry(Kind::Popup, "");
  ASSERT_NE(LookupCard(), nullptr);
  EXPECT_NE(CardText().find("Выделенного текста нет"), std::string::npos) << CardText();
  EXPECT_NE(CardText().find("korvand --popup"), std::string::npos) << CardText();
  QGuiApplication::clipboard()->setText(QStringLiteral("  Тахикардии\n"));
  Carry(Kind::Popup, "");
  EXPECT_EQ(LookupCard()->TermKey(), 4);
  Carry(Kind::Popup, "брадикардия");
  EXPECT_EQ(LookupCard()->TermKey(), 5) << "a text given wins over the selection";
}

}  // namespace
}  // namespace app_tests
