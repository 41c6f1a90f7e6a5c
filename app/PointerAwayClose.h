#pragma once
// A card opened for a watched selection goes by itself once the pointer has moved away from it
// (or Esc, as on every card), unless its toggle keeps it.
#include <QObject>

class QTimer;

namespace cards {
class CardWindow;
}

namespace app {

class PointerAwayClose : public QObject {
  Q_OBJECT

 public:
  // How far around the card's frame the pointer may stray (the card opens this near it), and how
  // often it is looked for.
  static constexpr int kMarginPx = 48;
  static constexpr int kLookMs = 150;

  // Once a card; a card that has it keeps the one it has.
  static void Attach(cards::CardWindow& card);
  // The card stays from now on, as any card does.
  static void Detach(cards::CardWindow& card);

 private:
  explicit PointerAwayClose(cards::CardWindow& card);
  void Look();

  cards::CardWindow& card_;
  QTimer* look_;
};

}  // namespace app
