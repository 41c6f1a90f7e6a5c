#pragma once
// What a card needs of the main window: the count of open cards, rendering of the term list's
// current row and the "Редактировать статью" command.
#include <cstdint>
#include <string>

namespace cards {

class CardWindow;

class CardHost {
 public:
  virtual ~CardHost() = default;

  virtual void CardCreated(CardWindow& card) = 0;
  virtual void CardClosed(CardWindow& card) = 0;

  // Renders the term list's current row into `card`.
  virtual void RenderArticle(CardWindow& card) = 0;
  // The main window's "Редактировать статью" on the term list's current row.
  virtual void EditCurrentArticle() = 0;
  // Moves the term list to the term `key` of category `section` as opening a search entry does;
  // false when the term is not there.
  virtual bool MoveListToTerm(std::int32_t /*key*/, std::int32_t /*section*/) { return false; }
  // A link the host put into a page of its own (`src` as written); true when it took the click,
  // which is then no cross-reference.
  virtual bool OpenLink(CardWindow& /*card*/, const std::string& /*src*/) { return false; }
};

}  // namespace cards
