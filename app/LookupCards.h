#pragma once
// The cards that look-ups from outside the program open (`korvand TEXT`, --popup, the watched
// selection, the desktop's search): cards of their own, never the one the main window reuses. The
// toggle keeps its meaning: off, the next look-up reuses the newest look-up card; on, the card
// stays and the next look-up opens a further one. Articles are reached as every card reaches them,
// through the main window's term list.
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardHost.h"
#include "cards/CardWindow.h"

namespace core {
class Handbook;
}

namespace app {

class MainWindow;

class LookupCards final : public cards::CardHost {
 public:
  LookupCards(core::Handbook& handbook, MainWindow& mainWindow);
  ~LookupCards() override;
  LookupCards(const LookupCards&) = delete;
  LookupCards& operator=(const LookupCards&) = delete;

  struct Opening {
    // Beside this point (the pointer, in global coordinates), else centred or where it was.
    std::optional<QPoint> beside;
    // A card for a watched selection leaves the focus in the program where the text was selected,
    // and goes when the pointer leaves it.
    bool takeFocus = true;
  };

  // The term's article in a look-up card, brought to the front; false, nothing opened, when the
  // term is no longer in the handbook.
  bool ShowTerm(std::int32_t key, std::int32_t section, const Opening& opening);
  // A page of the look-up's own (a choice, a note) in a look-up card.
  void ShowPage(const std::string& cp1251Html, const Opening& opening);

  // The look-up card the next look-up reuses, while it is open.
  cards::CardWindow* CurrentCard() const { return currentCard_; }

  void CardCreated(cards::CardWindow& card) override;
  void CardClosed(cards::CardWindow& card) override;
  void RenderArticle(cards::CardWindow& card) override;
  void EditCurrentArticle() override;
  bool MoveListToTerm(std::int32_t key, std::int32_t section) override;
  bool OpenLink(cards::CardWindow& card, const std::string& src) override;

 private:
  // The current look-up card, or a further one when its toggle is on (or there is none).
  cards::CardWindow& TakeCard(bool& fresh);
  void Present(cards::CardWindow& card, const Opening& opening);

  core::Handbook& handbook_;
  MainWindow& mainWindow_;
  QPointer<cards::CardWindow> currentCard_;
  std::vector<QPointer<cards::CardWindow>> cards_;
};

}  // namespace app
