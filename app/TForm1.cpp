#include "app/TForm1.h"

#include "app/KeyPreview.h"
#include "app/TForm2.h"
#include "app/TForm3.h"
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
#include "platform/MessageBoxes.h"
#include "platform/ProducerAddress.h"
#include "platform/QtText.h"
#include "platform/ShellOpen.h"
#include "store/LocateRow.h"
#include "text/TextUtilities.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"
#include "widgets/ImageList.h"
#include "widgets/KorSpeedButton.h"
#include "widgets/ScreenPlacement.h"
#include "widgets/SharpPicture.h"

namespace app {
namespace {

constexpr std::size_t kSuggestionsShown = 12;

}  // namespace

TForm1::TForm1(core::Handbook& handbook, QWidget* splash)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      handbook_(handbook),
      splash_(splash) {
  setWindowTitle(QStringLiteral("Корванд - медицинский справочник"));
  // Before the attach's thread starts: the formats set the process's numeric locale.
  platform::InstallProcessFormats();
  // The attach takes about as long as building the window: both at once. A failed attach is
  // reported when FormCreate waits for it.
  handbook_.StartOpenDatabase();
  // The banner, drawn on a thread while the window is built.
  banner_ = std::async(std::launch::async, [ratio = widgets::ScreenPixelRatio()] {
    return widgets::SvgImage(QStringLiteral(":/korvand/banner.svg"), QSize(kClientWidth, kBannerHeight), ratio);
  });

  BuildActions();
  reader_ = std::make_unique<desk::ReaderData>(
      desk::ReaderDataFile(text::UserDataFolder(), handbook_.DatabaseFolder() + "DB/HANDBOOK.GDB"));
  readerBars_ = std::make_unique<browse::ReaderBars>(*reader_, handbook_.IBDatabase1, this);
  BuildLayout();
  FitToScreen();
  // The window opens with the keys in the list, so arrows and Enter work without a click.
  DBGridEh1->setFocus(Qt::OtherFocusReason);
  cards_ = std::make_unique<cards::ArticleDesk>(handbook_, [this] { Action2Execute(); });
  cards_->SetMoveListToTerm([this](std::int32_t key, std::int32_t section) { return MoveListToTerm(key, section); });
  suggestions_ = new browse::SuggestionPopup(*JvEdit1, *this);
  cards_->SetReader(reader_.get());
  OpenCardHook = [this] { cards_->OpenCard(); };
  exchange_ = std::make_unique<core::ProducerExchange>(handbook_, [this](const std::vector<std::string>& titles) {
    if (!Form2) return;
    Form2->AddTitles(titles);
    Form2->ShowModal();
    Form2->ClearTitles();
  }, [this] { return std::make_unique<UserTransfer>(handbook_.IdHTTP1); });
  // Until the about window exists.
  JvXPBar1->Item(3).setEnabled(false);

  connect(Action1, &QAction::triggered, this, &TForm1::Action1Execute);
  connect(Action2, &QAction::triggered, this, &TForm1::Action2Execute);
  connect(Action4, &QAction::triggered, this, &TForm1::Action4Execute);
  connect(Action5, &QAction::triggered, this, &TForm1::Action5Execute);
  connect(Action6, &QAction::triggered, this, &TForm1::Action6Execute);
  connect(JvXPBarCathegory, &widgets::CollapsibleBar::ItemClicked, this, &TForm1::JvXPBarCathegoryItemClick);
  connect(JvXPBar1, &widgets::CollapsibleBar::ItemClicked, this, [this](int index) {
    if (index == 3) JvXPBar1Items3Click();
    if (index == 4) JvXPBar1Items4Click();
    if (index == 7) JvXPBar1Items7Click();
  });
  connect(JvXPBarAction, &widgets::CollapsibleBar::ItemClicked, this, [this](int index) {
    if (index == 0) JvXPBarActionItems0Click();
    if (index == 1) JvXPBarActionItems1Click();
    if (index == 2) JvXPBarActionItems2Click();
    if (index == 3) JvXPBarActionItems3Click();
    if (index == 4) JvXPBarActionItems4Click();
  });
  connect(DBGridEh1, &browse::TermGrid::DblClick, this, &TForm1::DBGridEh1DblClick);
  connect(DBGridEh1, &browse::TermGrid::DeleteRequested, this, &TForm1::DBGridEh1CtrlDelete);
  DBGridEh1->SetFetchListEnd([this] { handbook_.FetchListEnd(); });
  connect(Edit1, &browse::AlphabetStrip::letterChosen, this,
          [this](char letter) { browse::JumpToLetter(handbook_, *DBGridEh1, letter); });
  connect(Edit1, &browse::AlphabetStrip::pressedWithoutLetter, this,
          [this] { browse::JumpToLetter(handbook_, *DBGridEh1, std::nullopt); });
  connect(KorSpeedButton1, &QAbstractButton::clicked, this, &TForm1::KorSpeedButton1Click);
  connect(JvListBox1, &QListWidget::itemDoubleClicked, this, &TForm1::JvListBox1DblClick);
  // Only what the reader types asks for suggestions; the clipboard tool's text goes to the search.
  connect(JvEdit1, &QLineEdit::textEdited, this, &TForm1::ShowSuggestions);
  connect(suggestions_, &browse::SuggestionPopup::HitChosen, this,
          [this](const search::SearchHit& hit) { OpenSearchHit(hit.key, hit.section); });
  connect(JvXPBarSearch, &widgets::CollapsibleBar::CollapsedChange, this, &TForm1::JvXPBarSearchCollapsedChange);
  connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { TBXPopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });

  Timer1 = new QTimer(this);
  Timer1->setInterval(3000);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();
  Timer2 = new QTimer(this);
  Timer2->setInterval(3600000);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  Timer2->start();
  checkWaiting_ = new QTimer(this);
  checkWaiting_->setInterval(kCheckWaitingMs);
  connect(checkWaiting_, &QTimer::timeout, this, &TForm1::CheckForUpdates);
  indexStart_ = new QTimer(this);
  indexStart_->setSingleShot(true);
  indexStart_->setInterval(kIndexStartMs);
  connect(indexStart_, &QTimer::timeout, this, &TForm1::StartSearchIndex);
  DBGridEh1->viewport()->installEventFilter(this);

  connect(readerBars_.get(), &browse::ReaderBars::OpenRequested, this, &TForm1::OpenReaderEntry);

  NameControls();
  FormCreate();
  Image1->setPixmap(QPixmap::fromImage(banner_.get()));
  readerBars_->Refresh();
}

TForm1::~TForm1() = default;

void TForm1::FitToScreen() {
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

void TForm1::SetAbout(TForm3* about) {
  Form3 = about;
  JvXPBar1->Item(3).setEnabled(Form3 != nullptr);
}

// Tests and tools find the controls by their documented names.
void TForm1::NameControls() {
  const std::pair<QObject*, const char*> controls[] = {
      {Timer1, "Timer1"}, {Timer2, "Timer2"}, {Action1, "Action1"}, {Action2, "Action2"}, {Action4, "Action4"},
      {Action5, "Action5"}, {Action6, "Action6"}, {TBXPopupMenu1, "TBXPopupMenu1"},
      {PngImageList1, "PngImageList1"}, {Image1, "Image1"}, {JvXPBarCathegory, "JvXPBarCathegory"},
      {JvXPBarSearch, "JvXPBarSearch"}, {JvXPBar1, "JvXPBar1"}, {JvXPBarAction, "JvXPBarAction"},
      {JvXPBar2, "JvXPBar2"}, {JvListBox1, "JvListBox1"}, {JvEdit1, "JvEdit1"},
      {KorSpeedButton1, "KorSpeedButton1"}, {Edit1, "Edit1"}, {DBGridEh1, "DBGridEh1"}};
  for (const auto& [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
}

void TForm1::FormCreate() {
  try {
    handbook_.FinishOpenDatabase();
    browse::LoadCategories(handbook_.IBQuery1, *JvXPBarCathegory);
    handbook_.FOpenCards = 0;
    handbook_.IBQuery1.Close();
    handbook_.ListCategory(0);
    // Its thread reads the whole handbook: not while the window makes its first paint.
    indexStart_->start();
    std::string proxyServer;
    int proxyPort = 0;
    exchange::GetProtocolProxy("http", proxyServer, proxyPort);
    handbook_.IdHTTP1.SetProxy(proxyServer, proxyPort);
    keyPreview_ = std::make_unique<app::KeyPreview>(
        *this, [this](int key, Qt::KeyboardModifiers shift) { return FormKeyDown(key, shift); });
    handbook_.FAddIfNotFound = false;
  } catch (const std::exception& error) {
    platform::Boxes().ShowError(error.what());
  }
}

void TForm1::LoadSection(std::int32_t section) {
  handbook_.ListCategory(section);
  if (const auto header = browse::SectionHeader(*JvXPBarCathegory, handbook_.IBDatabase1, section))
    JvXPBar2->SetCaption(platform::ToQString(*header));
}

cards::TForm4* TForm1::CurrentCard() const { return cards_->CurrentCard(); }

void TForm1::CheckForUpdates() {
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

bool TForm1::CheckWaiting() const { return checkWaiting_->isActive(); }

void TForm1::QueryUpdateCount() { exchange_->QueryUpdateCount(); }

void TForm1::DownloadUpdate() { exchange_->DownloadUpdate(); }

void TForm1::JvXPBarCathegoryItemClick(int index) { LoadSection(JvXPBarCathegory->Item(index).Tag()); }

void TForm1::DBGridEh1DblClick() {
  if (OpenCardHook) OpenCardHook();
}

void TForm1::DBGridEh1CtrlDelete() { browse::DeleteCurrentTerm(handbook_); }

void TForm1::Image1Click() { Action5->trigger(); }

void TForm1::JvXPBar1Items3Click() {
  if (Form3) Form3->ShowModal();
}

void TForm1::JvXPBar1Items4Click() { platform::ShellOpen(handbook_.PageFolder() + "html/index.html"); }

void TForm1::JvXPBar1Items7Click() { close(); }

void TForm1::Action1Execute() {
  if (!Form5) return;
  cards::AddArticle(*Form5);
  DBGridEh1->viewport()->update();
}

void TForm1::Action2Execute() {
  if (Form5) cards::EditCurrentArticle(*Form5);
}

void TForm1::Action4Execute() { exchange_->SendChanges(); }

void TForm1::JvXPBarActionItems0Click() {
  core::ParseIntoPending(handbook_, platform::ReadClipboardText());
  JvEdit1->setText(platform::ToQString(handbook_.FPendingTitle));
  handbook_.FAddIfNotFound = true;
  KorSpeedButton1Click();
}

void TForm1::JvXPBarActionItems1Click() {
  if (core::StorePendingOrigin(handbook_)) Action2Execute();
}

void TForm1::JvXPBarActionItems2Click() {
  core::SiftTermFile(handbook_, tools::ParseTermLine);
}

void TForm1::JvXPBarActionItems3Click() { QueryUpdateCount(); }

void TForm1::JvXPBarActionItems4Click() {
  core::SiftTermFile(handbook_, tools::ParseHeadword);
}

void TForm1::Action5Execute() { platform::ShellOpen(platform::ProducerBaseUrl() + "/index.php?id=handbook"); }

void TForm1::Action6Execute() { platform::ShellOpen(platform::ProducerBaseUrl() + "/forum"); }

void TForm1::Timer1Timer() {
  Timer1->stop();
  if (splash_) splash_->close();
  // Let the splash vanish and this window paint before the check may block on the network.
  QCoreApplication::processEvents();
  CheckForUpdates();
}

void TForm1::Timer2Timer() { CheckForUpdates(); }

void TForm1::KorSpeedButton1Click() {
  if (browse::SearchTerms(handbook_.IBQuery3, platform::FromQString(JvEdit1->text()))) IBQuery3AfterOpen();
}

void TForm1::IBQuery3AfterOpen() {
  const int hits = browse::ListSearchHits(handbook_.IBQuery3, *JvListBox1);
  AnnounceSearchHits(hits);
  if (hits == 0 && !handbook_.FAddIfNotFound) platform::Boxes().ShowMessage(browse::NothingFoundMessage());
  if (hits == 1) {
    JvListBox1->setCurrentRow(0);
    JvListBox1DblClick();
  }
  if (hits == 0 && handbook_.FAddIfNotFound) {
    Action1Execute();
    handbook_.FAddIfNotFound = false;
  }
}

void TForm1::JvListBox1DblClick() {
  const std::optional<std::int32_t> key = browse::SelectedTermKey(*JvListBox1);
  if (!handbook_.IBQuery3.IsOpen() || !key) return;
  const std::string keyText = std::to_string(*key);
  if (!store::LocateRow(handbook_.IBQuery3, "EUPH_UID", keyText)) return;
  const std::int32_t section = handbook_.IBQuery3.FieldByName("SECTION_UID").AsInteger();
  if (section != handbook_.CurrentSection()) LoadSection(section);
  // A term deleted since the search is gone from the list: no card rather than another term's.
  if (!handbook_.MoveToKey(*key)) return;
  DBGridEh1DblClick();
}

void TForm1::ShowSuggestions() {
  suggestions_->ShowHits(handbook_.SearchIndex.Find(platform::FromQString(JvEdit1->text()), kSuggestionsShown));
}

void TForm1::OpenSearchHit(std::int32_t key, std::int32_t section) {
  if (MoveListToTerm(key, section)) DBGridEh1DblClick();
}

bool TForm1::MoveListToTerm(std::int32_t key, std::int32_t section) {
  if (section != handbook_.CurrentSection()) LoadSection(section);
  return handbook_.MoveToKey(key);
}

void TForm1::OpenReaderEntry(std::int32_t key) {
  const std::optional<desk::PresentTerm> term = desk::PresentTermOf(handbook_.IBDatabase1, key);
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
  DBGridEh1DblClick();
}

void TForm1::JvXPBarSearchCollapsedChange(bool collapsing) {
  if (!collapsing) JvEdit1->setFocus(Qt::OtherFocusReason);
}

bool TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && JvEdit1->hasFocus()) {
    suggestions_->Close();
    KorSpeedButton1->click();
    return true;
  }
  // For the keyboard: Enter on a search hit opens it as a double click does; Ctrl+F goes to the
  // search.
  if (enter && JvListBox1->hasFocus() && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // The keyboard's entry is the one with the focus frame, selected or not.
    if (QListWidgetItem* current = JvListBox1->currentItem()) current->setSelected(true);
    JvListBox1DblClick();
    return true;
  }
  if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
    JvXPBarSearch->SetCollapsed(false);
    JvEdit1->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (!event->isAccepted()) return;
  // A scheduled check's request must not keep the ending program waiting.
  handbook_.IdHTTP1.Cancel();
  emit Closed();
}

void TForm1::StartSearchIndex() {
  try {
    handbook_.StartSearchIndex();
  } catch (const std::exception& error) {
    platform::Boxes().ShowError(error.what());
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Once the list has painted: the index starts when this paint is over.
  if (watched == DBGridEh1->viewport() && event->type() == QEvent::Paint && indexStart_->isActive() &&
      indexStart_->interval() != 0)
    indexStart_->start(0);
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
    const auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() == Qt::LeftButton && Image1->rect().contains(click->position().toPoint())) Image1Click();
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace app
