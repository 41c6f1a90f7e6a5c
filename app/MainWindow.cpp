#include "app/MainWindow.h"

#include "app/KeyPreview.h"
#include "app/UpdateReportWindow.h"
#include "app/AboutWindow.h"
#include "app/UserTransfer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browse/AlphabetJump.h"
#include "browse/AlphabetStrip.h"
#include "browse/Categories.h"
#include "browse/DeleteTerm.h"
#include "browse/ReaderBars.h"
#include "browse/SearchResultList.h"
#include "browse/SectionList.h"
#include "browse/SuggestionPopup.h"
#include "browse/TermGrid.h"
#include "browse/TermSearch.h"
#include "cards/ArticleDesk.h"
#include "cards/ArticleEditing.h"
#include "core/EditorialTools.h"
#include "core/Handbook.h"
#include "core/ProducerExchange.h"
#include "desk/HandbookTerms.h"
#include "desk/ReaderData.h"
#include "exchange/SystemProxyDiscovery.h"
#include "platform/Clipboard.h"
#include "platform/DateTimeText.h"
#include "platform/Guarded.h"
#include "platform/MessageBoxes.h"
#include "platform/ProducerAddress.h"
#include "platform/QtText.h"
#include "platform/ShellOpen.h"
#include "store/Query.h"
#include "platform/UserFolders.h"
#include "text/TextUtilities.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"
#include "widgets/ContextMenuKey.h"
#include "widgets/ImageList.h"
#include "widgets/KorSpeedButton.h"
#include "widgets/ScreenPlacement.h"
#include "widgets/SharpPicture.h"

namespace app {
namespace {

constexpr std::size_t kSuggestionsShown = 12;

}  // namespace

MainWindow::MainWindow(core::Handbook& handbook, QWidget* splash)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      handbook_(handbook),
      splash_(splash) {
  setWindowTitle(QStringLiteral("Корванд - медицинский справочник"));
  // Before the attach's thread starts: the formats set the process's numeric locale.
  platform::InstallProcessFormats();
  // The attach takes about as long as building the window: both at once. A failed attach is
  // reported when OpenHandbook waits for it.
  handbook_.StartOpenDatabase();
  // The banner, drawn on a thread while the window is built.
  bannerDrawing_ = std::async(std::launch::async, [ratio = widgets::ScreenPixelRatio()] {
    return widgets::SvgImage(QStringLiteral(":/korvand/banner.svg"), QSize(kClientWidth, kBannerHeight), ratio);
  });

  BuildActions();
  widgets::ContextMenuKey::Install();
  reader_ = std::make_unique<desk::ReaderData>(
      desk::ReaderDataFile(platform::UserDataFolder(), handbook_.DatabaseFolder() + "DB/HANDBOOK.GDB"));
  readerBars_ = std::make_unique<browse::ReaderBars>(*reader_, handbook_.Connection(), this);
  BuildLayout();
  FitToScreen();
  // The window opens with the keys in the list, so arrows and Enter work without a click.
  termGrid_->setFocus(Qt::OtherFocusReason);
  cards_ = std::make_unique<cards::ArticleDesk>(handbook_, [this] { EditArticle(); });
  cards_->SetMoveListToTerm([this](std::int32_t key, std::int32_t section) { return MoveListToTerm(key, section); });
  suggestions_ = new browse::SuggestionPopup(*searchField_, *this);
  cards_->SetReader(reader_.get());
  OpenCardHook = [this] { cards_->OpenCard(); };
  exchange_ = std::make_unique<core::ProducerExchange>(handbook_, [this](const std::vector<std::string>& titles) {
    if (!reportWindow_) return;
    reportWindow_->AddTitles(titles);
    reportWindow_->ShowModal();
    reportWindow_->ClearTitles();
  }, [this] { return std::make_unique<UserTransfer>(handbook_.ProducerClient()); });
  // Until the about window exists.
  actionsBar_->Item(3).setEnabled(false);

  connect(addArticleAction_, &QAction::triggered, this, platform::Guard(this, &MainWindow::AddArticle));
  connect(editArticleAction_, &QAction::triggered, this, platform::Guard(this, &MainWindow::EditArticle));
  connect(sendChangesAction_, &QAction::triggered, this, platform::Guard(this, &MainWindow::SendChanges));
  connect(producerSiteAction_, &QAction::triggered, this, platform::Guard(this, &MainWindow::OpenProducerSite));
  connect(forumAction_, &QAction::triggered, this, platform::Guard(this, &MainWindow::OpenForum));
  connect(categoryBar_, &widgets::CollapsibleBar::ItemClicked, this,
          platform::Guard(this, &MainWindow::ChooseCategory));
  connect(actionsBar_, &widgets::CollapsibleBar::ItemClicked, this, platform::Guard([this](int index) {
    if (index == 3) ShowAbout();
    if (index == 4) OpenOtherProducts();
    if (index == 7) Quit();
  }));
  connect(toolsBar_, &widgets::CollapsibleBar::ItemClicked, this, platform::Guard([this](int index) {
    if (index == 0) LookUpClipboardLine();
    if (index == 1) StorePendingOrigin();
    if (index == 2) SiftTermLines();
    if (index == 3) CheckUpdatesNow();
    if (index == 4) SiftHeadwords();
  }));
  connect(termGrid_, &browse::TermGrid::DblClick, this, platform::Guard(this, &MainWindow::OpenCurrentTerm));
  connect(termGrid_, &browse::TermGrid::DeleteRequested, this, platform::Guard(this, &MainWindow::DeleteCurrentTerm));
  termGrid_->SetFetchListEnd([this] { handbook_.FetchListEnd(); });
  connect(alphabetStrip_, &browse::AlphabetStrip::letterChosen, this,
          platform::Guard([this](char letter) { browse::JumpToLetter(handbook_, *termGrid_, letter); }));
  connect(alphabetStrip_, &browse::AlphabetStrip::pressedWithoutLetter, this,
          platform::Guard([this] { browse::JumpToLetter(handbook_, *termGrid_, std::nullopt); }));
  connect(searchButton_, &QAbstractButton::clicked, this, platform::Guard(this, &MainWindow::RunSearch));
  connect(searchResults_, &QListWidget::itemDoubleClicked, this, platform::Guard(this, &MainWindow::OpenSearchResult));
  // Only what the reader types asks for suggestions; the clipboard tool's text goes to the search.
  connect(searchField_, &QLineEdit::textEdited, this, platform::Guard(this, &MainWindow::ShowSuggestions));
  connect(suggestions_, &browse::SuggestionPopup::HitChosen, this,
          platform::Guard([this](const search::SearchHit& hit) { OpenSearchHit(hit.key, hit.section); }));
  connect(searchBar_, &widgets::CollapsibleBar::CollapsedChange, this,
          platform::Guard(this, &MainWindow::SearchBarToggled));
  connect(termGrid_, &QWidget::customContextMenuRequested, this,
          platform::Guard([this](const QPoint& at) { gridMenu_->popup(termGrid_->viewport()->mapToGlobal(at)); }));

  firstTick_ = new QTimer(this);
  firstTick_->setInterval(3000);
  connect(firstTick_, &QTimer::timeout, this, platform::Guard(this, &MainWindow::FirstTick));
  firstTick_->start();
  hourlyCheck_ = new QTimer(this);
  hourlyCheck_->setInterval(3600000);
  connect(hourlyCheck_, &QTimer::timeout, this, platform::Guard(this, &MainWindow::HourlyCheck));
  hourlyCheck_->start();
  checkWaiting_ = new QTimer(this);
  checkWaiting_->setInterval(kCheckWaitingMs);
  connect(checkWaiting_, &QTimer::timeout, this, platform::Guard(this, &MainWindow::CheckForUpdates));
  indexStart_ = new QTimer(this);
  indexStart_->setSingleShot(true);
  indexStart_->setInterval(kIndexStartMs);
  connect(indexStart_, &QTimer::timeout, this, platform::Guard(this, &MainWindow::StartSearchIndex));
  termGrid_->viewport()->installEventFilter(this);

  connect(readerBars_.get(), &browse::ReaderBars::OpenRequested, this,
          platform::Guard(this, &MainWindow::OpenReaderEntry));

  NameControls();
  OpenHandbook();
  // Statement objects register with the connection: made once the attach is over.
  search_ = std::make_unique<browse::TermSearch>(handbook_);
  editorialTools_ = std::make_unique<core::EditorialTools>(handbook_);
  banner_->setPixmap(QPixmap::fromImage(bannerDrawing_.get()));
  readerBars_->Refresh();
}

MainWindow::~MainWindow() = default;

void MainWindow::FitToScreen() {
  const QSize designed(kClientWidth, kClientHeight);
  const QRect available = widgets::AvailableArea();
  const QSize room = available.size().shrunkBy(widgets::ExpectedFrame(*this));
  if (available.isEmpty() || (designed.width() <= room.width() && designed.height() <= room.height())) {
    setFixedSize(designed);
  } else {
    // A small screen or a large scaling: a fixed window would stand with its title bar above the
    // screen and its lower rows out of reach. It takes what room there is, and the person may move
    // and resize it; the term list gives up the room.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setMinimumSize(QSize(kColumnWidth + 150, kBannerHeight + 150).boundedTo(room));
    resize(designed.boundedTo(room));
  }
  widgets::CentreOnScreen(*this);
}

void MainWindow::SetAbout(AboutWindow* about) {
  aboutWindow_ = about;
  actionsBar_->Item(3).setEnabled(aboutWindow_ != nullptr);
}

// Tests and tools find the controls by their documented names.
void MainWindow::NameControls() {
  const std::pair<QObject*, const char*> controls[] = {
      {firstTick_, "Timer1"}, {hourlyCheck_, "Timer2"}, {addArticleAction_, "Action1"}, {editArticleAction_, "Action2"}, {sendChangesAction_, "Action4"},
      {producerSiteAction_, "Action5"}, {forumAction_, "Action6"}, {gridMenu_, "TBXPopupMenu1"},
      {searchButtonImages_, "PngImageList1"}, {banner_, "Image1"}, {categoryBar_, "JvXPBarCathegory"},
      {searchBar_, "JvXPBarSearch"}, {actionsBar_, "JvXPBar1"}, {toolsBar_, "JvXPBarAction"},
      {listBar_, "JvXPBar2"}, {searchResults_, "JvListBox1"}, {searchField_, "JvEdit1"},
      {searchButton_, "KorSpeedButton1"}, {alphabetStrip_, "Edit1"}, {termGrid_, "DBGridEh1"}};
  for (const auto& [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
}

void MainWindow::OpenHandbook() {
  try {
    handbook_.FinishOpenDatabase();
    {
      store::Query categories(handbook_.Connection());
      browse::LoadCategories(categories, *categoryBar_);
    }
    handbook_.ListCategory(0);
    // Its thread reads the whole handbook: not while the window makes its first paint.
    indexStart_->start();
    std::string proxyServer;
    int proxyPort = 0;
    exchange::GetProtocolProxy("http", proxyServer, proxyPort);
    handbook_.ProducerClient().SetProxy(proxyServer, proxyPort);
    keyPreview_ = std::make_unique<app::KeyPreview>(
        *this, [this](int key, Qt::KeyboardModifiers shift) { return PreviewKey(key, shift); });
  } catch (const std::exception& error) {
    platform::Boxes().ShowError(error.what());
  }
}

void MainWindow::LoadSection(std::int32_t section) {
  handbook_.ListCategory(section);
  if (const auto header = browse::SectionHeader(*categoryBar_, handbook_.Connection(), section))
    listBar_->SetCaption(platform::ToQString(*header));
}

cards::CardWindow* MainWindow::CurrentCard() const { return cards_->CurrentCard(); }

int MainWindow::OpenCards() const { return cards_->OpenCards(); }

void MainWindow::CheckForUpdates() {
  // A check that comes due while a modal window of the program is open (the editor, a question, a
  // transfer's progress) or while a check or a transfer runs waits for them to end, then runs:
  // a transfer under an open window would move the term list beneath it.
  if (QApplication::activeModalWidget() || exchange_->Busy()) {
    checkWaiting_->start();
    return;
  }
  checkWaiting_->stop();
  if (UpdateCheckHook)
    UpdateCheckHook();
  else
    exchange_->CheckForUpdates();
}

bool MainWindow::CheckWaiting() const { return checkWaiting_->isActive(); }

void MainWindow::QueryUpdateCount() { exchange_->QueryUpdateCount(); }

void MainWindow::DownloadUpdate() { exchange_->DownloadUpdate(); }

void MainWindow::ChooseCategory(int index) { LoadSection(categoryBar_->Item(index).Tag()); }

void MainWindow::OpenCurrentTerm() {
  if (OpenCardHook) OpenCardHook();
}

void MainWindow::DeleteCurrentTerm() { browse::DeleteCurrentTerm(handbook_); }

void MainWindow::BannerClicked() { producerSiteAction_->trigger(); }

void MainWindow::ShowAbout() {
  if (aboutWindow_) aboutWindow_->ShowModal();
}

void MainWindow::OpenOtherProducts() { platform::ShellOpen(handbook_.PageFolder() + "html/index.html"); }

void MainWindow::Quit() { close(); }

void MainWindow::AddArticle() {
  if (!editor_) return;
  cards::AddArticle(*editor_, editorialTools_->Pending());
  termGrid_->viewport()->update();
}

void MainWindow::EditArticle() {
  if (editor_) cards::EditCurrentArticle(*editor_);
}

void MainWindow::SendChanges() { exchange_->SendChanges(); }

void MainWindow::LookUpClipboardLine() {
  editorialTools_->ParseIntoPending(platform::ReadClipboardText());
  searchField_->setText(platform::ToQString(editorialTools_->Pending().headword));
  search_->AddIfNotFound();
  RunSearch();
}

void MainWindow::StorePendingOrigin() {
  if (editorialTools_->StorePendingOrigin()) EditArticle();
}

void MainWindow::SiftTermLines() {
  editorialTools_->SiftTermFile(tools::ParseTermLine);
}

void MainWindow::CheckUpdatesNow() { QueryUpdateCount(); }

void MainWindow::SiftHeadwords() {
  editorialTools_->SiftTermFile(tools::ParseHeadword);
}

void MainWindow::OpenProducerSite() { platform::ShellOpen(platform::ProducerBaseUrl() + "/index.php?id=handbook"); }

void MainWindow::OpenForum() { platform::ShellOpen(platform::ProducerBaseUrl() + "/forum"); }

void MainWindow::FirstTick() {
  firstTick_->stop();
  if (splash_) splash_->close();
  // Let the splash vanish and this window paint before the check may block on the network.
  QCoreApplication::processEvents();
  readerBars_->TellAboutTheFile();
  CheckForUpdates();
}

void MainWindow::HourlyCheck() { CheckForUpdates(); }

void MainWindow::RunSearch() {
  if (search_->Run(platform::FromQString(searchField_->text()))) FillSearchResults();
}

void MainWindow::FillSearchResults() {
  const int hits = search_->ListHits(*searchResults_);
  AnnounceSearchHits(hits);
  if (hits == 0 && !search_->AddsIfNotFound()) platform::Boxes().ShowMessage(browse::NothingFoundMessage());
  if (hits == 1) {
    searchResults_->setCurrentRow(0);
    OpenSearchResult();
  }
  if (hits == 0 && search_->AddsIfNotFound()) {
    AddArticle();
    search_->AddedForNothingFound();
  }
}

void MainWindow::OpenSearchResult() {
  const std::optional<std::int32_t> key = browse::SelectedTermKey(*searchResults_);
  if (!key) return;
  const std::optional<std::int32_t> section = search_->SectionOfHit(*key);
  if (!section) return;
  if (*section != handbook_.CurrentSection()) LoadSection(*section);
  // A term deleted since the search is gone from the list: no card rather than another term's.
  if (!handbook_.MoveToKey(*key)) return;
  OpenCurrentTerm();
}

void MainWindow::ShowSuggestions() {
  suggestions_->ShowHits(handbook_.FindInIndex(platform::FromQString(searchField_->text()), kSuggestionsShown));
}

void MainWindow::OpenSearchHit(std::int32_t key, std::int32_t section) {
  if (MoveListToTerm(key, section)) OpenCurrentTerm();
}

bool MainWindow::MoveListToTerm(std::int32_t key, std::int32_t section) {
  if (section != handbook_.CurrentSection()) LoadSection(section);
  return handbook_.MoveToKey(key);
}

void MainWindow::OpenReaderEntry(std::int32_t key) {
  const std::optional<desk::PresentTerm> term = desk::PresentTermOf(handbook_.Connection(), key);
  if (!term) {
    platform::Boxes().ShowMessage(platform::FromQString(QStringLiteral("Этой статьи больше нет в справочнике.")));
    readerBars_->Refresh();
    return;
  }
  // Added since its category was listed: list it again.
  if (!MoveListToTerm(key, term->section)) {
    LoadSection(term->section);
    if (!handbook_.MoveToKey(key)) return;
  }
  OpenCurrentTerm();
}

void MainWindow::SearchBarToggled(bool collapsing) {
  if (!collapsing) searchField_->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::PreviewKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && searchField_->hasFocus()) {
    suggestions_->Close();
    searchButton_->click();
    return true;
  }
  // For the keyboard: Enter on a search hit opens it as a double click does; Ctrl+F goes to the
  // search.
  if (enter && searchResults_->hasFocus() && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // The keyboard's entry is the one with the focus frame, selected or not.
    if (QListWidgetItem* current = searchResults_->currentItem()) current->setSelected(true);
    OpenSearchResult();
    return true;
  }
  if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
    searchBar_->SetCollapsed(false);
    searchField_->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  platform::Guarded([&] {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    // A scheduled check's request must not keep the ending program waiting.
    handbook_.ProducerClient().Cancel();
    emit Closed();
  });
}

void MainWindow::StartSearchIndex() {
  try {
    handbook_.StartSearchIndex();
  } catch (const std::exception& error) {
    platform::Boxes().ShowError(error.what());
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  return platform::Guarded([&] {
    // Once the list has painted: the index starts when this paint is over.
    if (watched == termGrid_->viewport() && event->type() == QEvent::Paint && indexStart_->isActive() &&
        indexStart_->interval() != 0)
      indexStart_->start(0);
    if (watched == banner_ && event->type() == QEvent::MouseButtonRelease) {
      const auto* click = static_cast<QMouseEvent*>(event);
      if (click->button() == Qt::LeftButton && banner_->rect().contains(click->position().toPoint())) BannerClicked();
      return false;
    }
    return QWidget::eventFilter(watched, event);
  });
}

}  // namespace app
