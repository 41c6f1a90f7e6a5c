#pragma once
// The main window: banner, the task column with its bars, the term list, the commands and the two
// timers. The handbook's state (database, term list, index, client) belongs to core::Handbook.
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>


class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTimer;

namespace core {
class EditorialTools;
class Handbook;
class ProducerExchange;
}  // namespace core
namespace widgets {
class ScreenReaderNews;
class CollapsibleBar;
class ImageList;
class KorSpeedButton;
}  // namespace widgets
namespace browse {
class AlphabetStrip;
class SuggestionPopup;
class ReaderBars;
class TermGrid;
class TermSearch;
}  // namespace browse
namespace desk {
class ReaderData;
}
namespace cards {
class ArticleDesk;
class CardWindow;
class ArticleEditor;
}  // namespace cards

namespace app {

class KeyPreview;
class UpdateReportWindow;
class AboutWindow;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 842;
  static constexpr int kClientHeight = 672;
  static constexpr int kBannerHeight = 105;
  static constexpr int kColumnWidth = 253;
  // How often a scheduled check that waits for modal windows to close looks again.
  static constexpr int kCheckWaitingMs = 250;
  // The search index starts once the term list has painted, or after this long in a window that
  // was never shown.
  static constexpr int kIndexStartMs = 1000;

  // `splash` closes on the first tick of firstTick_, which may come while a start-up error is shown.
  explicit MainWindow(core::Handbook& handbook, QWidget* splash = nullptr);
  ~MainWindow() override;

  core::Handbook& Handbook() const { return handbook_; }
  // The article editor, created hidden at start-up after this window.
  void SetEditor(cards::ArticleEditor* editor) { editor_ = editor; }
  // The update report, created hidden at start-up after the editor.
  void SetReport(UpdateReportWindow* report) { reportWindow_ = report; }
  // The about window, created hidden at start-up after this window; enables its command.
  void SetAbout(AboutWindow* about);
  // For the producer's editors (--editor-tools): the hidden tools bar shown in its place in the
  // column, each item with a tool tip saying what it does.
  void ShowEditorTools();

  // Hooks for the windows that open from here: the card for the grid's current row (the card
  // desk's opening unless replaced), and the producer's update check.
  std::function<void()> OpenCardHook;
  std::function<void()> UpdateCheckHook;

  bool KeyPreview() const { return keyPreview_ != nullptr; }

  // Lists the terms of a category in the grid and names it in the list header.
  void LoadSection(std::int32_t section);
  // The card the next opening reuses, if it is open.
  cards::CardWindow* CurrentCard() const;
  // The cards open at the moment.
  int OpenCards() const;
  // The search bar's search, with the clipboard tool's wish to add what it does not find.
  browse::TermSearch& Search() const { return *search_; }
  // The hidden tools bar's tools and the term they hand to the editor.
  core::EditorialTools& EditorialTools() const { return *editorialTools_; }
  // The scheduled look for updates from the producer (the hook's, when one is set); while a modal
  // window of the program is open or a transfer runs it waits, and runs once they are gone.
  void CheckForUpdates();
  // Whether a scheduled check is waiting so.
  bool CheckWaiting() const;
  // Asks the producer how many records changed and offers them, without the seven-day wait.
  void QueryUpdateCount();
  // Fetches and applies the update the person agreed to.
  void DownloadUpdate();

  // A category item: its terms into the grid.
  void ChooseCategory(int index);
  // Double click in the grid: the current article in a card.
  void OpenCurrentTerm();
  // Ctrl+Delete in the grid: the current article deleted after a confirmation.
  void DeleteCurrentTerm();
  // The banner: the producer's site.
  void BannerClicked();
  // "Показать сведения о программе".
  void ShowAbout();
  // "Другие программные продукты": the local page beside the program.
  void OpenOtherProducts();
  // "Выход": closing this window ends the program.
  void Quit();
  // "Добавить статью": a new article through the editor.
  void AddArticle();
  // "Редактировать статью": the grid's current article through the editor.
  void EditArticle();
  // "Послать изменения производителю": the changed articles to the producer.
  void SendChanges();
  // Item 0 of the hidden tools bar: the clipboard's term line into the pending fields, its
  // headword searched; when nothing is found the add editor opens pre-filled.
  void LookUpClipboardLine();
  // Item 1: the pending origin stored into the current article, then the editor on it.
  void StorePendingOrigin();
  // Item 2: the term file sifted by whole term lines (headword, origin, description).
  void SiftTermLines();
  // Item 3 of the hidden tools bar: the update count asked at once.
  void CheckUpdatesNow();
  // Item 4: the term file sifted by headwords (cut at the first comma or parenthesis).
  void SiftHeadwords();
  // "Корванд в интернете": the producer's site in the browser.
  void OpenProducerSite();
  // "Форум Корванда": the producer's forum in the browser.
  void OpenForum();
  // First tick, three seconds after start: the splash goes, then the first update check.
  void FirstTick();
  // Every hour: the update check.
  void HourlyCheck();
  // The search button: the typed text looked for in every category.
  void RunSearch();
  // The result list rebuilt after a search; one hit opens at once, none says so.
  void FillSearchResults();
  // A result entry: its article in a card, its category in the grid.
  void OpenSearchResult();
  // The suggestions for what the search field holds now (none until the index is ready).
  void ShowSuggestions();
  // A suggestion chosen: the grid to its category and term, its card opened, as a result entry.
  void OpenSearchHit(std::int32_t key, std::int32_t section);
  // Moves the term list to a term of any category; false when the term is not listed there.
  bool MoveListToTerm(std::int32_t key, std::int32_t section);
  browse::SuggestionPopup& Suggestions() const { return *suggestions_; }
  // The search bar opening puts the focus into the field.
  void SearchBarToggled(bool collapsing);
  // An entry of the history or the favourites: the article opened as a search hit is, or a word
  // that it is gone.
  void OpenReaderEntry(std::int32_t key);
  // The reader's history and favourites, kept for this handbook in the user's data folder.
  desk::ReaderData& Reader() const { return *reader_; }
  browse::ReaderBars& ReaderBars() const { return *readerBars_; }

  // Sees every key press before the focused control once key preview is on; true consumes it.
  bool PreviewKey(int key, Qt::KeyboardModifiers shift);

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The designed size where the screen has room for it, else as much as there is.
  void FitToScreen();
  void BuildLayout();
  QWidget* BuildTaskColumn();
  QWidget* BuildListArea();
  void BuildActions();
  void NameControls();
  void OpenHandbook();
  void StartSearchIndex();
  // The first hit current and selected, and the count where a screen reader finds it.
  void AnnounceSearchHits(int hits);

  core::Handbook& handbook_;
  QPointer<QWidget> splash_;
  cards::ArticleEditor* editor_ = nullptr;
  UpdateReportWindow* reportWindow_ = nullptr;
  AboutWindow* aboutWindow_ = nullptr;

  QTimer* firstTick_;
  QTimer* hourlyCheck_;
  QTimer* checkWaiting_;
  QTimer* indexStart_;
  QAction* addArticleAction_;
  QAction* editArticleAction_;
  QAction* sendChangesAction_;
  QAction* producerSiteAction_;
  QAction* forumAction_;
  QMenu* gridMenu_;
  widgets::ImageList* searchButtonImages_;

  QLabel* banner_;
  QPixmap barIcon_;
  widgets::CollapsibleBar* categoryBar_;
  widgets::CollapsibleBar* searchBar_;
  widgets::CollapsibleBar* actionsBar_;
  widgets::CollapsibleBar* toolsBar_;
  widgets::CollapsibleBar* listBar_;
  QListWidget* searchResults_;
  QLineEdit* searchField_;
  widgets::KorSpeedButton* searchButton_;
  browse::AlphabetStrip* alphabetStrip_;
  browse::TermGrid* termGrid_;
  browse::SuggestionPopup* suggestions_;
  widgets::ScreenReaderNews* searchNews_ = nullptr;  // made at the first search

  // Before the cards, which write to it, and after the bars, which show it.
  // The banner, drawn on a thread of its own while the window is built.
  std::future<QImage> bannerDrawing_;
  std::unique_ptr<desk::ReaderData> reader_;
  std::unique_ptr<browse::ReaderBars> readerBars_;
  std::unique_ptr<app::KeyPreview> keyPreview_;
  std::unique_ptr<cards::ArticleDesk> cards_;
  std::unique_ptr<core::ProducerExchange> exchange_;
  std::unique_ptr<browse::TermSearch> search_;
  std::unique_ptr<core::EditorialTools> editorialTools_;
};

}  // namespace app
