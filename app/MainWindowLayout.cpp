// The controls of the main window and where they sit.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/MainWindow.h"
#include "core/Handbook.h"
#include "browse/AlphabetStrip.h"
#include "browse/ReaderBars.h"
#include "browse/TermGrid.h"
#include "platform/Guarded.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"
#include "widgets/CutOffToolTips.h"
#include "widgets/FocusTruthfulList.h"
#include "widgets/ImageList.h"
#include "widgets/KorSpeedButton.h"
#include "widgets/MagnifierPicture.h"
#include "widgets/SharpPicture.h"

namespace app {
namespace {

// The bar has no parent until the caller puts it into a layout.
widgets::CollapsibleBar* NewBar(const QString& caption, const QPixmap& icon, bool collapsed) {
  auto* bar = new widgets::CollapsibleBar(caption);
  bar->SetIcon(icon);
  bar->SetCollapsed(collapsed);
  return bar;
}

// Works on a copy: both the window fill and the text-entry ground take the tooltip colour. The
// search list, the search field, the bars' panel and the scrolling column all use it, so the whole
// task column shares one background.
QPalette WithToolTipGround(QPalette colours) {
  colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
  return colours;
}

}  // namespace

// In layouts rather than at fixed places: on a screen too small for the window the term list
// gives up the room the window lacks.
void MainWindow::BuildLayout() {
  banner_ = new QLabel;
  // The banner may be cut at the right, never widen the window.
  banner_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  banner_->setFixedHeight(kBannerHeight);
  banner_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Its picture is set when drawn (bannerDrawing_).
  banner_->setCursor(Qt::PointingHandCursor);
  banner_->setAccessibleName(QStringLiteral("Корванд в интернете"));
  // The banner's events pass through this window's eventFilter first, which is how a click on a
  // plain label can be handled.
  banner_->installEventFilter(this);
  // Every bar has the same icon: drawn once.
  barIcon_ = widgets::SvgPicture(QStringLiteral(":/korvand/bar-icon.svg"), QSize(20, 20));

  // BuildTaskColumn reads addArticleAction_ and the other actions, searchButtonImages_ and
  // readerBars_. BuildActions must therefore have run, and the reader bars must exist, before this
  // call.
  QWidget* column = BuildTaskColumn();
  column->setFixedWidth(kColumnWidth);
  // BuildListArea sets the list bar's icon from barIcon_, so barIcon_ has to be drawn above.
  QWidget* listArea = BuildListArea();

  auto* below = new QHBoxLayout;
  below->setContentsMargins(0, 0, 0, 0);
  below->setSpacing(0);
  below->addWidget(column);
  // Only the list area stretches. The column keeps its fixed 253 px, so a narrow window takes its
  // loss out of the term list.
  below->addWidget(listArea, 1);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  frame->addWidget(banner_);
  // The banner's height is fixed, so all the extra height goes to the column and the list.
  frame->addLayout(below, 1);
}

QWidget* MainWindow::BuildTaskColumn() {
  // The categories start open; the search and action bars below start collapsed.
  categoryBar_ = NewBar(QStringLiteral("Категории терминов"), barIcon_, false);
  // However many categories there are, the bars below stay in the column.
  categoryBar_->ScrollItemsWhenShort();

  searchBar_ = NewBar(QStringLiteral("Поиск"), barIcon_, true);
  auto* searchBody = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchBody);
  searchLayout->setContentsMargins(2, 0, 2, 0);
  searchLayout->setSpacing(4);
  searchResults_ = new widgets::FocusTruthfulList;
  searchResults_->setFixedHeight(124);
  // With sorting on, the results show in ascending text order whatever order they are added in.
  searchResults_->setSortingEnabled(true);
  // The scroll bar is always shown, so the list's usable width does not change as hits are added.
  searchResults_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  searchResults_->setPalette(WithToolTipGround(searchResults_->palette()));
  new widgets::CutOffToolTips(*searchResults_);
  searchResults_->setAccessibleName(QStringLiteral("Найденные термины"));
  searchResults_->setAccessibleDescription(QStringLiteral("Enter открывает найденную статью"));
  searchLayout->addWidget(searchResults_);
  auto* fieldRow = new QHBoxLayout;
  fieldRow->setSpacing(0);
  searchField_ = new QLineEdit;
  // The column's 253 px, less the bars' 6 + 6 and the search body's 2 + 2 margins, leaves 237 px.
  // The 212 px field plus the 22 px button take 234 px, and the stretch takes the remaining 3.
  searchField_->setFixedWidth(212);
  searchField_->setPalette(WithToolTipGround(searchField_->palette()));
  searchField_->setAccessibleName(QStringLiteral("Текст для поиска"));
  searchField_->setAccessibleDescription(QStringLiteral("Часть термина или его происхождения; Ctrl+F переходит сюда"));
  searchButton_ = new widgets::KorSpeedButton;
  searchButton_->setFixedSize(22, 22);
  searchButton_->SetImages(searchButtonImages_);
  // Image 0 is the magnifier, the only picture BuildActions adds to the list.
  searchButton_->SetImageIndex(0);
  searchButton_->setAccessibleName(QStringLiteral("Найти"));
  searchButton_->setAccessibleDescription(QStringLiteral("Ищет введённый текст во всех категориях"));
  fieldRow->addWidget(searchField_);
  fieldRow->addWidget(searchButton_);
  fieldRow->addStretch();
  searchLayout->addLayout(fieldRow);
  searchBar_->SetBody(searchBody);

  actionsBar_ = NewBar(QStringLiteral("Действия"), barIcon_, true);
  // The plain items get the numbers 3, 4 and 7, which are the positions they hold among the eight
  // items. The action items fill positions 0–2, 5 and 6.
  actionsBar_->AddActionItem(addArticleAction_);
  actionsBar_->AddActionItem(editArticleAction_);
  actionsBar_->AddActionItem(sendChangesAction_);
  actionsBar_->AddItem(QStringLiteral("Показать сведения о программе"), 3);
  actionsBar_->AddItem(QStringLiteral("Другие программные продукты"), 4);
  actionsBar_->AddActionItem(producerSiteAction_);
  actionsBar_->AddActionItem(forumAction_);
  actionsBar_->AddItem(QStringLiteral("Выход"), 7, QStringLiteral("Выход"));

  // The editorial tools: present, shown only for the producer's editors (ShowEditorTools).
  toolsBar_ = NewBar(QStringLiteral("Действия"), barIcon_, false);
  // Without captions, a screen reader needs a name for each.
  const QString toolNames[] = {QStringLiteral("Термин из буфера обмена"), QStringLiteral("Происхождение в статью"),
                               QStringLiteral("Сверить строки файла"), QStringLiteral("Проверить обновления"),
                               QStringLiteral("Сверить заголовки файла")};
  // ShowEditorTools indexes its hints by this bar's ItemCount. This count of five, toolNames and
  // that hints array must therefore stay the same length.
  for (int item = 0; item < 5; ++item)
    toolsBar_->Item(toolsBar_->AddItem(QString(), item)).setAccessibleName(toolNames[item]);
  // The bar stays hidden until ShowEditorTools shows it, between the action bar and the reader's
  // bars.
  toolsBar_->setVisible(false);

  auto* bars = new QWidget;
  bars->setAutoFillBackground(true);
  bars->setPalette(WithToolTipGround(bars->palette()));
  auto* stack = new QVBoxLayout(bars);
  stack->setContentsMargins(6, 8, 6, 8);
  stack->setSpacing(10);
  // This is the top-to-bottom order of the column; the history and favourites bars follow.
  for (widgets::CollapsibleBar* bar : {categoryBar_, searchBar_, actionsBar_, toolsBar_}) stack->addWidget(bar);
  // These bars are made by readerBars_, not by NewBar, so they get the shared icon here.
  for (widgets::CollapsibleBar* bar : {readerBars_->HistoryBar(), readerBars_->FavouritesBar()}) {
    bar->SetIcon(barIcon_);
    stack->addWidget(bar);
  }
  // The stretch keeps the bars packed at the top when they are shorter than the column.
  stack->addStretch();

  // Many categories would not fit the column; the column scrolls then.
  auto* column = new QScrollArea;
  // The bars inside take the keys; the area itself would be a silent Tab stop.
  column->setFocusPolicy(Qt::NoFocus);
  column->setFrameShape(QFrame::NoFrame);
  column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The panel follows the area's width, and with the horizontal bar off the column never scrolls
  // sideways.
  column->setWidgetResizable(true);
  column->setPalette(WithToolTipGround(column->palette()));
  column->setWidget(bars);
  // Once the open bars outgrow the column its scroll bar takes room: the bars give up their side
  // margins so that no control lies under it.
  connect(column->verticalScrollBar(), &QScrollBar::rangeChanged, stack,
          platform::Guard([stack, searchLayout](int, int maximum) {
            // A maximum above 0 means the bars are taller than the view. The margins then drop
            // from 6 and 2 to 0, and return when the bars fit again.
            const bool scrolling = maximum > 0;
            stack->setContentsMargins(scrolling ? 0 : 6, 8, scrolling ? 0 : 6, 8);
            searchLayout->setContentsMargins(scrolling ? 0 : 2, 0, scrolling ? 0 : 2, 0);
          }));
  return column;
}

// Expects exactly one hint for each tools-bar item, in the item order set up in BuildTaskColumn.
void MainWindow::ShowEditorTools() {
  // The items keep their empty captions; the hints say what each does.
  const QString hints[] = {
      QStringLiteral("Строку термина из буфера обмена — в поиск; если термина нет, открыть добавление статьи"),
      QStringLiteral("Записать происхождение из последней разобранной строки в текущую статью и открыть редактор"),
      QStringLiteral("Строки файла 1.txt, термины которых не найдены в справочнике, — в файл 2.txt"),
      QStringLiteral("Проверить обновления сейчас"),
      QStringLiteral("Строки файла 1.txt, заголовки которых (до запятой или скобки) не найдены в справочнике, — "
                     "в файл 2.txt")};
  for (int item = 0; item < toolsBar_->ItemCount(); ++item) {
    toolsBar_->Item(item).SetHint(hints[item]);
    toolsBar_->Item(item).setAccessibleDescription(hints[item]);
  }
  toolsBar_->setVisible(true);
}

QWidget* MainWindow::BuildListArea() {
  listBar_ = new widgets::CollapsibleBar(QStringLiteral("Общие термины"));
  listBar_->SetIcon(barIcon_);
  // This bar cannot be collapsed, so the term list is always visible.
  listBar_->SetCollapsible(false);

  auto* body = new QWidget;
  // An expanding height lets the grid, with its stretch of 1, fill the bar below the 25 px
  // alphabet strip.
  body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  alphabetStrip_ = new browse::AlphabetStrip;
  alphabetStrip_->setFixedHeight(25);
  alphabetStrip_->setAccessibleName(QStringLiteral("Алфавит"));
  alphabetStrip_->setAccessibleDescription(QStringLiteral("Щелчок по букве переходит к первому термину на эту букву"));
  layout->addWidget(alphabetStrip_);
  termGrid_ = new browse::TermGrid(handbook_.TermListView());
  // With this policy a right click emits customContextMenuRequested instead of opening a built-in
  // menu. gridMenu_ is the add/edit menu built for it.
  termGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(termGrid_, 1);
  listBar_->SetBody(body);

  auto* area = new QWidget;
  auto* frame = new QVBoxLayout(area);
  frame->setContentsMargins(5, 8, 5, 8);
  frame->addWidget(listBar_);
  return area;
}

void MainWindow::BuildActions() {
  // Each action is owned by this window, and its tooltip and status tip repeat its caption.
  auto newAction = [this](const QString& caption) {
    auto* action = new QAction(caption, this);
    action->setToolTip(caption);
    action->setStatusTip(caption);
    return action;
  };
  addArticleAction_ = newAction(QStringLiteral("Добавить статью"));
  editArticleAction_ = newAction(QStringLiteral("Редактировать статью"));
  sendChangesAction_ = newAction(QStringLiteral("Послать изменения производителю"));
  producerSiteAction_ = newAction(QStringLiteral("Корванд в интернете"));
  forumAction_ = newAction(QStringLiteral("Форум Корванда"));

  gridMenu_ = new QMenu(this);
  // The grid's menu and the actions bar share the same QAction objects, so enabling, disabling or
  // triggering one affects both places.
  gridMenu_->addAction(addArticleAction_);
  gridMenu_->addAction(editArticleAction_);

  // The list is owned by this window; BuildTaskColumn hands it to the search button.
  searchButtonImages_ = new widgets::ImageList(QSize(16, 16), this);
  searchButtonImages_->Add(widgets::MagnifierPicture());
}

}  // namespace app
