#pragma once
// The main window's cards: how many are open, which one the next opening reuses, and rendering
// the term list's current row into a card.
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

#include "cards/CardHost.h"
#include "cards/CardWindow.h"

namespace core {
class Handbook;
}
namespace desk {
class ReaderData;
}

namespace cards {

class ArticleDesk final : public CardHost {
 public:
  // `editCurrentArticle` is the main window's "Редактировать статью".
  ArticleDesk(core::Handbook& handbook, std::function<void()> editCurrentArticle);
  // Cards still open are destroyed with the desk.
  ~ArticleDesk() override;
  ArticleDesk(const ArticleDesk&) = delete;
  ArticleDesk& operator=(const ArticleDesk&) = delete;

  // Opens the term list's current row in a card: the current card unless its toggle is on, in
  // which case a further card takes over the on state. A closed card is never reused; without an
  // open current card a fresh one starts with the toggle off.
  void OpenCard();

  // The reader's history and favourites, for every card from now on; not owned.
  void SetReader(desk::ReaderData* reader);

  // The card most recently created by OpenCard while it is open; nullptr otherwise.
  CardWindow* CurrentCard() const { return currentCard_; }
  // The cards open at the moment.
  int OpenCards() const { return openCards_; }

  void CardCreated(CardWindow& card) override;
  void CardClosed(CardWindow& card) override;
  void RenderArticle(CardWindow& card) override;
  void EditCurrentArticle() override;
  bool MoveListToTerm(std::int32_t key, std::int32_t section) override;
  // The main window's way of moving the list to a search hit; without it the list is moved here.
  void SetMoveListToTerm(std::function<bool(std::int32_t key, std::int32_t section)> move) {
    moveListToTerm_ = std::move(move);
  }

 private:
  CardWindow* NewCard(bool toggleOn);

  core::Handbook& handbook_;
  std::function<void()> editCurrentArticle_;
  std::function<bool(std::int32_t, std::int32_t)> moveListToTerm_;
  desk::ReaderData* reader_ = nullptr;
  int openCards_ = 0;
  QPointer<CardWindow> currentCard_;
  std::vector<QPointer<CardWindow>> cards_;
};

}  // namespace cards
