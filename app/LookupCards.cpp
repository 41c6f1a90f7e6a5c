#include "app/LookupCards.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "app/LookupPages.h"
#include "app/MainWindow.h"
#include "app/PointerAwayClose.h"
#include "article/ArticleHtml.h"
#include "core/Handbook.h"
#include "platform/QtText.h"
#include "store/Records.h"
#include "text/KorStrUtils.h"
#include "widgets/ScreenPlacement.h"

namespace app {
namespace {

// The card's corner this far right of and below the pointer, so that the pointer does not cover
// its first line; on the other side where the screen has no room.
constexpr int kPointerGap = 12;

void PlaceBeside(QWidget& card, QPoint pointer) {
  const QScreen* screen = QGuiApplication::screenAt(pointer);
  if (!screen) {
    widgets::CentreOnScreen(card);
    return;
  }
  const QRect available = screen->availableGeometry();
  const QSize frame = card.size().grownBy(widgets::ExpectedFrame(card));
  QPoint corner = pointer + QPoint(kPointerGap, kPointerGap);
  if (corner.x() + frame.width() > available.right()) corner.setX(pointer.x() - kPointerGap - frame.width());
  if (corner.y() + frame.height() > available.bottom()) corner.setY(pointer.y() - kPointerGap - frame.height());
  widgets::MoveFrameTo(card, widgets::FrameOnScreen(QRect(corner, frame), available).topLeft());
}

}  // namespace

LookupCards::LookupCards(core::Handbook& handbook, MainWindow& mainWindow)
    : handbook_(handbook), mainWindow_(mainWindow) {}

LookupCards::~LookupCards() {
  for (const QPointer<cards::CardWindow>& card : cards_) delete card.data();
}

bool LookupCards::ShowTerm(std::int32_t key, std::int32_t section, const Opening& opening) {
  if (!mainWindow_.MoveListToTerm(key, section)) return false;
  bool fresh = false;
  cards::CardWindow& card = TakeCard(fresh);
  try {
    RenderArticle(card);
  } catch (...) {
    if (fresh) card.close();
    throw;
  }
  Present(card, opening);
  return true;
}

void LookupCards::ShowPage(const std::string& cp1251Html, const Opening& opening) {
  bool fresh = false;
  cards::CardWindow& card = TakeCard(fresh);
  card.ShowArticle(cp1251Html, 0, 0);
  card.setWindowTitle(QStringLiteral("Корванд"));
  Present(card, opening);
}

cards::CardWindow& LookupCards::TakeCard(bool& fresh) {
  fresh = !currentCard_ || currentCard_->ToggleOn();
  if (fresh) {
    const bool toggleOn = currentCard_ && currentCard_->ToggleOn();
    currentCard_ = new cards::CardWindow(handbook_, *this);
    currentCard_->SetToggle(toggleOn);
    currentCard_->SetReader(&mainWindow_.Reader());
  }
  return *currentCard_;
}

void LookupCards::Present(cards::CardWindow& card, const Opening& opening) {
  // Beside the pointer, where the person is reading, reused or not; otherwise a reused card stays
  // where the person put it and a new one opens centred.
  if (opening.beside) PlaceBeside(card, *opening.beside);
  card.setAttribute(Qt::WA_ShowWithoutActivating, !opening.takeFocus);
  if (opening.takeFocus) PointerAwayClose::Detach(card);
  card.show();
  card.raise();
  if (opening.takeFocus) card.activateWindow();
}

void LookupCards::CardCreated(cards::CardWindow& card) {
  std::erase_if(cards_, [](const QPointer<cards::CardWindow>& known) { return known.isNull(); });
  cards_.emplace_back(&card);
}

void LookupCards::CardClosed(cards::CardWindow& card) {
  if (currentCard_ == &card) currentCard_.clear();
}

void LookupCards::RenderArticle(cards::CardWindow& card) {
  const store::TermRecord term = store::ReadTermRecord(handbook_.TermList());
  card.ShowArticle(article::BuildArticleHtml(term), term.euphUid, term.sectionUid);
  // Over another program's window the card is found in the task list by its headword.
  card.setWindowTitle(platform::ToQString(text::TrimBlanks(term.euphemizm)) + QStringLiteral(" — Корванд"));
}

void LookupCards::EditCurrentArticle() { mainWindow_.EditArticle(); }

bool LookupCards::MoveListToTerm(std::int32_t key, std::int32_t section) {
  return mainWindow_.MoveListToTerm(key, section);
}

bool LookupCards::OpenLink(cards::CardWindow& card, const std::string& src) {
  const std::optional<TermOfId> chosen = ChosenTermOf(src);
  if (!chosen) return false;
  if (mainWindow_.MoveListToTerm(chosen->key, chosen->section)) RenderArticle(card);
  return true;
}

}  // namespace app
