/*
 * A card window that shows one article with a toolbar, a context menu and its own keys, and that
 * deletes itself when closed. Every command is wrapped in platform::Guard. Look-ups move the
 * handbook's term list, and the card then asks its CardHost to render the list's current row back
 * into it. ShowArticle records each article in a CardHistory, and GoBack and GoForward replay
 * those entries without touching the list. The zoom is stored and pushed to every open card at
 * once. The host hears CardCreated at the end of construction and CardClosed once, on close.
 */
#include "cards/CardWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <utility>

#include "cards/ArticleView.h"
#include "cards/CardHost.h"
#include "cards/CardPictures.h"
#include "cards/CardZoom.h"
#include "cards/LookupKeys.h"
#include "core/Handbook.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "platform/Guarded.h"
#include "platform/QtText.h"
#include "text/KorStrUtils.h"
#include "widgets/PointerNote.h"
#include "widgets/ScreenPlacement.h"
#include "search/SearchIndex.h"

namespace cards {
namespace {

// This property on each action holds its picture index; -1 means no icon.
const char* const kImageIndex = "ImageIndex";

QString ToggleCaption(bool on) {
  return on ? QStringLiteral("Сделать карточку постоянной") : QStringLiteral("Сделать карточку временной");
}

// The selection on one line, a long one cut short.
QString NotFoundNote(const QString& selected) {
  // At most 80 characters are shown. For a 100-character selection, the note shows the first 80
  // and then U+2026.
  constexpr int kShownCharacters = 80;
  QString shown = selected.simplified();
  if (shown.size() > kShownCharacters) shown = shown.left(kShownCharacters) + QChar(0x2026);
  return QStringLiteral("Не найдено: ") + shown;
}

}  // namespace

// The window has no parent, so the stay-on-top dialog flags and WA_DeleteOnClose alone decide its
// life. The zoom starts at the stored value.
CardWindow::CardWindow(core::Handbook& handbook, CardHost& host)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      handbook_(handbook),
      host_(host),
      zoom_(StoredCardZoom()) {
  // Closing deletes the object, which runs the destructor and detaches the card from the reader.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setAccessibleName(QStringLiteral("Карточка статьи"));
  setFixedSize(kClientWidth, kClientHeight);

  // The empty caption is filled in by SetToggle(false) below, together with the checked state and
  // the icon.
  toggleKeepAction_ = MakeAction("", ToggleLoosePicture);
  toggleKeepAction_->setCheckable(true);
  copyAction_ = MakeAction("Копировать", CopyPicture);
  copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  copyAllAction_ = MakeAction("Копировать всё", CopyAllPicture);
  copyAllAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  findSelectedAction_ = MakeAction("Найти выделенное", FindPicture);
  // A picture of -1 gives this action no icon; it appears only in the context menu.
  editArticleAction_ = MakeAction("Редактировать статью", -1);
  SetToggle(false);

  toolBar_ = new QToolBar(this);
  toolBar_->setFixedHeight(kToolBarHeight);
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->addActions({toggleKeepAction_, copyAction_, copyAllAction_, findSelectedAction_});
  // The desk actions are added after the four basic ones, so they follow them on the toolbar.
  AddDeskActions();
  toolBar_->setAccessibleName(QStringLiteral("Команды карточки"));

  articleView_ = new ArticleView(this);
  // With ActionsContextMenu, the right-click menu shows exactly the actions added to the view.
  articleView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  articleView_->addActions({copyAction_, copyAllAction_, findSelectedAction_, editArticleAction_});
  articleView_->setAccessibleName(QStringLiteral("Статья"));
  articleView_->setAccessibleDescription(
      QStringLiteral("Alt+стрелки листают показанные статьи, Ctrl+плюс и Ctrl+минус меняют размер текста"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(articleView_);

  connect(findSelectedAction_, &QAction::triggered, this, platform::Guard(this, &CardWindow::FindSelected));
  connect(toggleKeepAction_, &QAction::triggered, this, platform::Guard(this, &CardWindow::ToggleKeep));
  connect(copyAction_, &QAction::triggered, this, platform::Guard(this, &CardWindow::Copy));
  connect(copyAllAction_, &QAction::triggered, this, platform::Guard(this, &CardWindow::CopyAll));
  connect(editArticleAction_, &QAction::triggered, this, platform::Guard(this, &CardWindow::EditArticle));
  // The handled flag is local to this lambda, so only the call itself counts here.
  connect(articleView_, &ArticleView::HotSpotClick, this, platform::Guard([this](const std::string& src) {
    bool handled = false;
    FollowReference(src, handled);
  }));

  // The naming loop dereferences every pointer in this table, so all ten actions and widgets,
  // including the three read after AddDeskActions, must exist by this point.
  const std::pair<QObject*, const char*> controls[] = {{toolBar_, "ToolBar1"}, {articleView_, "HTMLViewer1"},
                                                      {findSelectedAction_, "Action1"},   {toggleKeepAction_, "Action2"},
                                                      {copyAction_, "Action3"},   {copyAllAction_, "Action4"},
                                                      {editArticleAction_, "Action5"},   {favouriteAction_, "Action6"},
                                                      {printAction_, "Action7"},   {saveAsAction_, "Action8"}};
  for (const auto& [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
  AddKeys();
  // The article has the keys when the card comes up; Tab goes on to the toolbar.
  setTabOrder(articleView_, toolBar_->widgetForAction(toggleKeepAction_));
  articleView_->setFocus();
  // The stored zoom is applied before the card is shown.
  articleView_->SetZoom(zoom_);
  connect(articleView_, &ArticleView::ZoomSteps, this, platform::Guard(this, &CardWindow::Zoom));

  widgets::CentreOnScreen(*this);
  // The host is told only after the card is fully built and placed.
  JoinDesk();
}

// SetReader(nullptr) detaches the card from the reader data before the object goes.
CardWindow::~CardWindow() { SetReader(nullptr); }

// The history keeps the HTML exactly as shown, so going back shows the same text without asking
// the host to render again.
void CardWindow::ShowArticle(const std::string& html, std::int32_t euphUid, std::int32_t section) {
  articleView_->LoadFromString(html);
  termKey_ = euphUid;
  termSection_ = section;
  history_.Shown({html, euphUid, section});
  NoteShown();
}

// Keys of their own, on neither the toolbar nor the context menu, which stay as they are.
void CardWindow::AddKeys() {
  // A table of key bindings: each row becomes a QAction on the window, so its shortcut works
  // anywhere in the card.
  const struct {
    const char* name;
    QList<QKeySequence> keys;
    std::function<void()> run;
  } keys[] = {
      {"GoBack", {QKeySequence(Qt::ALT | Qt::Key_Left)}, [this] { GoBack(); }},
      {"GoForward", {QKeySequence(Qt::ALT | Qt::Key_Right)}, [this] { GoForward(); }},
      // Ctrl+= is Ctrl+plus without Shift on most layouts.
      {"ZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { Zoom(1); }},
      {"ZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { Zoom(-1); }},
      {"ZoomReset", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { ResetZoom(); }},
      {"CloseCard", {QKeySequence(Qt::Key_Escape)}, [this] { close(); }},
  };
  for (const auto& key : keys) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(key.name));
    action->setShortcuts(key.keys);
    addAction(action);
    connect(action, &QAction::triggered, this, platform::Guard(key.run));
  }
}

void CardWindow::GoBack() { ShowEntry(history_.Back()); }

void CardWindow::GoForward() { ShowEntry(history_.Forward()); }

// This does not call history_.Shown, so moving back or forward neither adds entries nor drops the
// ones ahead. A null entry at either end does nothing.
void CardWindow::ShowEntry(const ShownArticle* entry) {
  if (!entry) return;
  articleView_->LoadFromString(entry->html);
  termKey_ = entry->euphUid;
  termSection_ = entry->section;
  NoteShown();
}

// The new size is stepped from this card's zoom_. Every card shares one value, so this is the size
// all cards show.
void CardWindow::Zoom(int steps) { ZoomEveryCard(SteppedZoom(zoom_, steps)); }

void CardWindow::ResetZoom() { ZoomEveryCard(kNormalZoom); }

// The size is stored first, then applied to each top-level CardWindow, this one included.
// qobject_cast skips the other windows.
void CardWindow::ZoomEveryCard(int percent) {
  StoreCardZoom(percent);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* card = qobject_cast<CardWindow*>(window)) card->ApplyZoom(percent);
}

void CardWindow::ApplyZoom(int percent) {
  zoom_ = percent;
  articleView_->SetZoom(percent);
}

QAction* CardWindow::MakeAction(const char* captionUtf8, int picture) {
  auto* action = new QAction(QString::fromUtf8(captionUtf8), this);
  action->setProperty(kImageIndex, picture);
  // An icon is drawn only for a non-negative index; the cast relies on it being a valid
  // CardPicture.
  if (picture >= 0) action->setIcon(QIcon(DrawCardPicture(static_cast<CardPicture>(picture))));
  return action;
}

bool CardWindow::ToggleOn() const { return toggleKeepAction_->isChecked(); }

void CardWindow::SetToggle(bool on) {
  // setChecked emits toggled, not triggered, so this does not run ToggleKeep again.
  toggleKeepAction_->setChecked(on);
  toggleKeepAction_->setText(ToggleCaption(on));
  const CardPicture picture = on ? TogglePinnedPicture : ToggleLoosePicture;
  toggleKeepAction_->setProperty(kImageIndex, static_cast<int>(picture));
  toggleKeepAction_->setIcon(QIcon(DrawCardPicture(picture)));
}

void CardWindow::JoinDesk() { host_.CardCreated(*this); }

void CardWindow::LeaveDesk() {
  // closed_ makes sure the host hears CardClosed at most once for this card.
  if (closed_) return;
  closed_ = true;
  host_.CardClosed(*this);
}

void CardWindow::closeEvent(QCloseEvent* event) {
  platform::Guarded([this] { LeaveDesk(); });
  event->accept();
}

// "Найти выделенное": the selection may be any part of the article, not only a link. A selection
// that finds nothing leaves the card and the list as they are: the list's current row has nothing
// to do with it.
void CardWindow::FindSelected() {
  const std::string selected = articleView_->SelectedText();
  // A selection of only blanks does nothing: no look-up and no note.
  if (text::TrimBlanks(selected).empty()) return;
  if (!LookUpHeadword(SelectionKey(selected))) {
    SayNotFound(selected);
    return;
  }
  // Reached only after a successful look-up has moved the list, so the host renders the found
  // article.
  host_.RenderArticle(*this);
}

// For a moment at the pointer, where the person chose the command: nothing to answer.
void CardWindow::SayNotFound(const std::string& selected) {
  // The note stays for kNotFoundNoteTime, 3000 ms.
  widgets::ShowPointerNote(NotFoundNote(platform::ToQString(selected)), kNotFoundNoteTime);
}

// Runs after the action has flipped its checked state.
void CardWindow::ToggleKeep() { SetToggle(ToggleOn()); }

void CardWindow::Copy() { platform::CopyTextToClipboard(articleView_->SelectedText()); }

// Selecting all moves the cursor to the article's end and the view with it; the reader keeps
// the place.
void CardWindow::CopyAll() {
  // selectAll scrolls to the end, so both scroll positions are saved first and restored after the
  // selection is cleared.
  const int top = articleView_->verticalScrollBar()->value();
  const int left = articleView_->horizontalScrollBar()->value();
  articleView_->selectAll();
  platform::CopyTextToClipboard(articleView_->SelectedText());
  articleView_->ClearSelection();
  articleView_->verticalScrollBar()->setValue(top);
  articleView_->horizontalScrollBar()->setValue(left);
}

// The list may have moved since this card was rendered, to another category even: the editor works
// on the list's row, so the list comes back to this card's article first, or nothing is edited.
void CardWindow::EditArticle() {
  // A key of 0 means no article has been shown yet.
  if (termKey_ == 0) return;
  // The list is first searched where it stands; if that fails, the host moves it to the term's own
  // category. Only when both fail is the article reported gone.
  if (!handbook_.MoveToKey(termKey_) && !host_.MoveListToTerm(termKey_, termSection_)) {
    platform::Boxes().ShowMessage(platform::FromQString(QStringLiteral("Этой статьи больше нет в справочнике.")));
    return;
  }
  host_.EditCurrentArticle();
}

void CardWindow::FollowReference(const std::string& src, bool& handled) {
  handled = true;
  // A link the host placed on its own page stops here and is not treated as a cross-reference.
  if (host_.OpenLink(*this, src)) return;
  LookUpHeadword(CrossReferenceKey(src));
  // The host renders the list's current row, which the look-up moved when it found the key.
  host_.RenderArticle(*this);
  handled = true;
}

bool CardWindow::LookUpHeadword(const std::string& key) {
  // An exact headword match in the list wins. An empty key never reaches the search index.
  if (handbook_.MoveToHeadword(key)) return true;
  // An inflected form, ё, another category: the search index's best hit, when it is a headword.
  if (key.empty()) return false;
  const std::optional<search::SearchHit> hit = handbook_.BestIndexHit(key);
  // A hit counts only if its place sorts at or before HeadwordWords, that is, within the headword,
  // and only if the host can move the list to it.
  return hit && hit->place <= search::HitPlace::HeadwordWords && host_.MoveListToTerm(hit->key, hit->section);
}

}  // namespace cards
