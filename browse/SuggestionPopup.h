#pragma once
// The suggestions under the search field while the reader types: each hit's headword, its
// category and, for a find in the article, a piece of the article with the match marked. Down
// from the field enters the list, Up from its first row goes back, Enter or a click chooses,
// Esc closes. It is a child of the window, so the field keeps the keys while the reader types.
#include <QFrame>

#include <vector>

#include "search/SearchHit.h"

class QLineEdit;
class QListWidget;

namespace browse {

class SuggestionPopup : public QFrame {
  Q_OBJECT

 public:
  // Lies over `window` just under `field`.
  SuggestionPopup(QLineEdit& field, QWidget& window);

  // Shows the hits (hides when there are none).
  void ShowHits(std::vector<search::SearchHit> hits);
  void Close();
  // The list inside, for tests and for the window's keys.
  QListWidget& List() const { return *list_; }
  const std::vector<search::SearchHit>& Hits() const { return hits_; }
  // Chooses the highlighted hit, if any; true when one was chosen.
  bool ChooseCurrent();

 signals:
  void HitChosen(const search::SearchHit& hit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  // Esc, the arrows between the field and the list, Enter on a hit; the popup closes when the
  // keys go elsewhere. True when the event is consumed.
  bool FilterEvent(QObject* watched, QEvent* event);

  QLineEdit* field_;
  QWidget* window_;
  QListWidget* list_;
  std::vector<search::SearchHit> hits_;
};

// The rich text of one suggestion (escaped; the article's match in bold).
QString SuggestionText(const search::SearchHit& hit);
// The same as a screen reader says it, plain: headword, category, the article's words.
QString SuggestionSpoken(const search::SearchHit& hit);

}  // namespace browse
