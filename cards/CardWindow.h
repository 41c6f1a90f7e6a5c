#pragma once
// A card: a small stay-on-top window showing one article. Created on demand without an owner,
// it destroys itself when closed.
#include <QWidget>

#include <cstdint>
#include <string>

#include "cards/CardHistory.h"

class QAction;
class QToolBar;

namespace core {
class Handbook;
}
namespace desk {
class ReaderData;
}

namespace cards {

class ArticleView;
class CardHost;

class CardWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 439;
  static constexpr int kClientHeight = 374;
  static constexpr int kToolBarHeight = 26;
  // How long "Найти выделенное" says that the selection found nothing, in milliseconds.
  static constexpr int kNotFoundNoteTime = 3000;

  // Look-ups move the handbook's term list; `host` renders into the card and counts it.
  CardWindow(core::Handbook& handbook, CardHost& host);
  ~CardWindow() override;

  // Shows an article's HTML; `euphUid` of category `section` is the article "Редактировать
  // статью" goes back to.
  void ShowArticle(const std::string& html, std::int32_t euphUid, std::int32_t section);
  // EUPH_UID of the article shown last.
  std::int32_t TermKey() const { return termKey_; }

  bool ToggleOn() const;
  // Checked state, caption and picture of the toggle together.
  void SetToggle(bool on);

  // "Найти выделенное": the selected word looked up among the headwords and shown here; when no
  // headword begins with it, a note at the pointer says so and the card stays as it was.
  void FindSelected();
  // The toggle flipped: its caption and picture follow.
  void ToggleKeep();
  // "Копировать": the selection to the clipboard.
  void Copy();
  // "Копировать всё": the whole article to the clipboard, the reader's place kept.
  void CopyAll();
  // "Редактировать статью": this card's article in the editor, the term list brought back to it
  // whatever it shows; an article gone meanwhile is said to be gone.
  void EditArticle();
  // A "См." reference: the referenced headword shown in this card.
  void FollowReference(const std::string& src, bool& handled);

  // The reader's history and favourites: every article shown here enters the history, and the
  // "Избранное" toggle follows the article shown. Without them the toggle is disabled.
  void SetReader(desk::ReaderData* reader);
  // "Избранное" (Ctrl+D): the article shown marked as a favourite, or no longer.
  void ToggleFavourite();
  // "Печать" (Ctrl+P): the article through the print dialog, which can print to PDF too.
  void PrintArticle();
  // "Сохранить как…" (Ctrl+S): the article as a PDF or HTML file chosen in a dialog.
  void SaveArticleAs();
  // Writes the article shown to `fileName`, PDF for *.pdf, else HTML; says so when it cannot.
  bool SaveArticleTo(const QString& fileName);

  // Alt+Left, Alt+Right: the article this card showed before or after, as it was shown; the
  // term list stays where it is.
  void GoBack();
  void GoForward();
  // The reading size of every card, kept for later runs.
  void Zoom(int steps);
  void ResetZoom();
  // Shows the text at `percent`; every card is told when one changes the size.
  void ApplyZoom(int percent);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* MakeAction(const char* captionUtf8, int picture);
  void AddKeys();
  void ShowEntry(const ShownArticle* entry);
  void ZoomEveryCard(int percent);
  void JoinDesk();
  void LeaveDesk();
  // The headword look-up in the term list, then the search index; false when neither found it.
  bool LookUpHeadword(const std::string& key);
  void SayNotFound(const std::string& selected);
  void AddDeskActions();
  void NoteShown();
  void ShowFavouriteState();

  core::Handbook& handbook_;
  CardHost& host_;
  bool closed_ = false;
  std::int32_t termKey_ = 0;
  std::int32_t termSection_ = 0;
  CardHistory history_;
  int zoom_;
  desk::ReaderData* reader_ = nullptr;
  int readerSubscription_ = 0;

  QToolBar* toolBar_;
  ArticleView* articleView_;
  QAction* findSelectedAction_;  // "Найти выделенное"
  QAction* toggleKeepAction_;  // the toggle: on makes the next opening create a further card
  QAction* copyAction_;  // "Копировать"
  QAction* copyAllAction_;  // "Копировать всё"
  QAction* editArticleAction_;  // "Редактировать статью"
  QAction* favouriteAction_;  // "Избранное"
  QAction* printAction_;  // "Печать"
  QAction* saveAsAction_;  // "Сохранить как…"
};

}  // namespace cards
