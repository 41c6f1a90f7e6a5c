/*
 * Keeps the main window's cards: which card the next opening reuses, how many are open, and a list
 * of the cards for handing on the reader and for deleting them with the desk. Each CardWindow is
 * built with this desk as its host and reports back through CardCreated and CardClosed, which keep
 * openCards_, cards_ and currentCard_ in step. RenderArticle fills a card from the term list's
 * current record, and OpenCard decides which card gets it.
 */
#include "cards/ArticleDesk.h"

#include <algorithm>
#include <utility>

#include "article/ArticleHtml.h"
#include "core/Handbook.h"
#include "store/Records.h"

namespace cards {

ArticleDesk::ArticleDesk(core::Handbook& handbook, std::function<void()> editCurrentArticle)
    : handbook_(handbook), editCurrentArticle_(std::move(editCurrentArticle)) {}

ArticleDesk::~ArticleDesk() {
  // Cards already destroyed leave null QPointers here, and deleting a null pointer does nothing.
  for (const QPointer<CardWindow>& card : cards_) delete card.data();
}

void ArticleDesk::OpenCard() {
  // A closed current card is cleared by CardClosed, so a closed card is never reused and a fresh
  // one starts with its toggle off.
  if (openCards_ == 0 || !currentCard_) {
    currentCard_ = NewCard(false);
  } else if (currentCard_->ToggleOn()) {
    // An on toggle keeps its card as it is: the new card takes over the on state.
    currentCard_ = NewCard(true);
  } else {
    currentCard_->SetToggle(false);
  }
  CardWindow& card = *currentCard_;
  try {
    RenderArticle(card);
  } catch (...) {
    // The article could not be read (the connection lost, say): a new card would stay hidden yet
    // counted, and be reused empty. A card already shown keeps what it showed.
    if (!card.isVisible()) card.close();
    throw;
  }
  card.show();
  card.raise();
  card.activateWindow();
}

CardWindow* ArticleDesk::NewCard(bool toggleOn) {
  auto* card = new CardWindow(handbook_, *this);
  card->SetToggle(toggleOn);
  card->SetReader(reader_);
  return card;
}

void ArticleDesk::SetReader(desk::ReaderData* reader) {
  reader_ = reader;
  for (const QPointer<CardWindow>& card : cards_)
    if (card) card->SetReader(reader);
}

void ArticleDesk::CardCreated(CardWindow& card) {
  ++openCards_;
  // Dropping the pointers of destroyed cards first keeps the list from growing with every card
  // ever opened.
  std::erase_if(cards_, [](const QPointer<CardWindow>& known) { return known.isNull(); });
  cards_.emplace_back(&card);
}

void ArticleDesk::CardClosed(CardWindow& card) {
  --openCards_;
  // Clearing the current card makes the next OpenCard build a fresh card.
  if (currentCard_ == &card) currentCard_.clear();
}

void ArticleDesk::RenderArticle(CardWindow& card) {
  const store::TermRecord term = store::ReadTermRecord(handbook_.TermList());
  card.ShowArticle(article::BuildArticleHtml(term), term.euphUid, term.sectionUid);
}

void ArticleDesk::EditCurrentArticle() {
  if (editCurrentArticle_) editCurrentArticle_();
}

bool ArticleDesk::MoveListToTerm(std::int32_t key, std::int32_t section) {
  if (moveListToTerm_) return moveListToTerm_(key, section);
  // Without the main window's own way, the list shows the hit's section first, so that MoveToKey
  // can find the key within it.
  handbook_.ListCategory(section);
  return handbook_.MoveToKey(key);
}

}  // namespace cards
