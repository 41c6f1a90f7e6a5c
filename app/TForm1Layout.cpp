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

#include "app/TForm1.h"
#include "core/Handbook.h"
#include "browse/AlphabetStrip.h"
#include "browse/ReaderBars.h"
#include "browse/TermGrid.h"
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

// Builds the category, search and two action bars; collapsed decides whether each one starts
// folded.
widgets::CollapsibleBar* NewBar(const QString& caption, const QPixmap& icon, bool collapsed) {
  auto* bar = new widgets::CollapsibleBar(caption);
  bar->SetIcon(icon);
  bar->SetCollapsed(collapsed);
  return bar;
}

// Takes the palette by value and returns it with window and base both set to the tooltip
// background, so the column, the bars' container, the result list and the search field share one
// ground.
QPalette WithToolTipGround(QPalette colours) {
  colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
  return colours;
}

}  // namespace

// In layouts rather than at fixed places: on a screen too small for the window the term list
// gives up the room the window lacks.
void TForm1::BuildLayout() {
  // Created without a parent; the frame layout at the end of this method puts it in the window.
  Image1 = new QLabel;
  // The banner may be cut at the right, never widen the window.
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Image1->setFixedHeight(kBannerHeight);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Its picture is set when drawn (banner_).
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->setAccessibleName(QStringLiteral("Корванд в интернете"));
  // The window's eventFilter watches its releases: a left-button release inside the picture calls
  // Image1Click.
  Image1->installEventFilter(this);
  // Every bar has the same icon: drawn once.
  barIcon_ = widgets::SvgPicture(QStringLiteral(":/korvand/bar-icon.svg"), QSize(20, 20));

  // Needs barIcon_ from just above, plus PngImageList1 and readerBars_, which the constructor
  // builds before calling this method.
  QWidget* column = BuildTaskColumn();
  column->setFixedWidth(kColumnWidth);
  QWidget* listArea = BuildListArea();

  // The column keeps its fixed width on the left and the list area takes stretch 1, so any width
  // beyond kColumnWidth goes to the term list.
  auto* below = new QHBoxLayout;
  below->setContentsMargins(0, 0, 0, 0);
  below->setSpacing(0);
  below->addWidget(column);
  below->addWidget(listArea, 1);
  // The banner has a fixed height and the lower row takes stretch 1, so any height the window
  // gains or loses falls on the column and the list.
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  frame->addWidget(Image1);
  frame->addLayout(below, 1);
}

QWidget* TForm1::BuildTaskColumn() {
  JvXPBarCathegory = NewBar(QStringLiteral("Категории терминов"), barIcon_, false);
  // However many categories there are, the bars below stay in the column.
  JvXPBarCathegory->ScrollItemsWhenShort();

  JvXPBarSearch = NewBar(QStringLiteral("Поиск"), barIcon_, true);
  auto* searchBody = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchBody);
  searchLayout->setContentsMargins(2, 0, 2, 0);
  searchLayout->setSpacing(4);
  // Sorting is on, so results appear in ascending order of their text, whatever order they are
  // added in.
  JvListBox1 = new widgets::FocusTruthfulList;
  JvListBox1->setFixedHeight(124);
  JvListBox1->setSortingEnabled(true);
  JvListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  JvListBox1->setPalette(WithToolTipGround(JvListBox1->palette()));
  new widgets::CutOffToolTips(*JvListBox1);
  JvListBox1->setAccessibleName(QStringLiteral("Найденные термины"));
  JvListBox1->setAccessibleDescription(QStringLiteral("Enter открывает найденную статью"));
  searchLayout->addWidget(JvListBox1);
  auto* fieldRow = new QHBoxLayout;
  fieldRow->setSpacing(0);
  JvEdit1 = new QLineEdit;
  JvEdit1->setFixedWidth(212);
  JvEdit1->setPalette(WithToolTipGround(JvEdit1->palette()));
  JvEdit1->setAccessibleName(QStringLiteral("Текст для поиска"));
  JvEdit1->setAccessibleDescription(QStringLiteral("Часть термина или его происхождения; Ctrl+F переходит сюда"));
  KorSpeedButton1 = new widgets::KorSpeedButton;
  KorSpeedButton1->setFixedSize(22, 22);
  // Index 0 of PngImageList1 is the magnifier, the first picture BuildActions adds, so
  // BuildActions must run before this.
  KorSpeedButton1->SetImages(PngImageList1);
  KorSpeedButton1->SetImageIndex(0);
  KorSpeedButton1->setAccessibleName(QStringLiteral("Найти"));
  KorSpeedButton1->setAccessibleDescription(QStringLiteral("Ищет введённый текст во всех категориях"));
  fieldRow->addWidget(JvEdit1);
  fieldRow->addWidget(KorSpeedButton1);
  fieldRow->addStretch();
  searchLayout->addLayout(fieldRow);
  JvXPBarSearch->SetBody(searchBody);

  JvXPBar1 = NewBar(QStringLiteral("Действия"), barIcon_, true);
  JvXPBar1->AddActionItem(Action1);
  JvXPBar1->AddActionItem(Action2);
  JvXPBar1->AddActionItem(Action4);
  // Each plain item's tag equals its position: the three action items come first, and Action5 and
  // Action6 take 5 and 6. The constructor's handler acts on 3, 4 and 7, and it disables item 3
  // until the about window exists.
  JvXPBar1->AddItem(QStringLiteral("Показать сведения о программе"), 3);
  JvXPBar1->AddItem(QStringLiteral("Другие программные продукты"), 4);
  JvXPBar1->AddActionItem(Action5);
  JvXPBar1->AddActionItem(Action6);
  JvXPBar1->AddItem(QStringLiteral("Выход"), 7, QStringLiteral("Выход"));

  // The editorial tools: present, shown only for the producer's editors (ShowEditorTools).
  JvXPBarAction = NewBar(QStringLiteral("Действия"), barIcon_, false);
  // Without captions, a screen reader needs a name for each.
  const QString toolNames[] = {QStringLiteral("Термин из буфера обмена"), QStringLiteral("Происхождение в статью"),
                               QStringLiteral("Сверить строки файла"), QStringLiteral("Проверить обновления"),
                               QStringLiteral("Сверить заголовки файла")};
  // AddItem returns the new item's index, which names it at once; tags 0 to 4 are the indices the
  // constructor's handler acts on, and toolNames holds the five names in that order.
  for (int item = 0; item < 5; ++item)
    JvXPBarAction->Item(JvXPBarAction->AddItem(QString(), item)).setAccessibleName(toolNames[item]);
  // Hidden until ShowEditorTools shows it and gives each item its hint.
  JvXPBarAction->setVisible(false);

  auto* bars = new QWidget;
  bars->setAutoFillBackground(true);
  bars->setPalette(WithToolTipGround(bars->palette()));
  auto* stack = new QVBoxLayout(bars);
  stack->setContentsMargins(6, 8, 6, 8);
  stack->setSpacing(10);
  for (widgets::CollapsibleBar* bar : {JvXPBarCathegory, JvXPBarSearch, JvXPBar1, JvXPBarAction}) stack->addWidget(bar);
  // The history and favourites bars come from readerBars_ and only take the shared icon here; they
  // stack below the action bars.
  for (widgets::CollapsibleBar* bar : {readerBars_->HistoryBar(), readerBars_->FavouritesBar()}) {
    bar->SetIcon(barIcon_);
    stack->addWidget(bar);
  }
  stack->addStretch();

  // Many categories would not fit the column; the column scrolls then.
  auto* column = new QScrollArea;
  // The bars inside take the keys; the area itself would be a silent Tab stop.
  column->setFocusPolicy(Qt::NoFocus);
  column->setFrameShape(QFrame::NoFrame);
  column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Resizable, so the bars widget takes the area's width and scrolls only vertically, in line with
  // the horizontal scroll bar being always off.
  column->setWidgetResizable(true);
  column->setPalette(WithToolTipGround(column->palette()));
  column->setWidget(bars);
  // Once the open bars outgrow the column its scroll bar takes room: the bars give up their side
  // margins so that no control lies under it.
  connect(column->verticalScrollBar(), &QScrollBar::rangeChanged, stack, [stack, searchLayout](int, int maximum) {
    const bool scrolling = maximum > 0;
    stack->setContentsMargins(scrolling ? 0 : 6, 8, scrolling ? 0 : 6, 8);
    searchLayout->setContentsMargins(scrolling ? 0 : 2, 0, scrolling ? 0 : 2, 0);
  });
  return column;
}

void TForm1::ShowEditorTools() {
  // The items keep their empty captions; the hints say what each does.
  const QString hints[] = {
      QStringLiteral("Строку термина из буфера обмена — в поиск; если термина нет, открыть добавление статьи"),
      QStringLiteral("Записать происхождение из последней разобранной строки в текущую статью и открыть редактор"),
      QStringLiteral("Строки файла 1.txt, термины которых не найдены в справочнике, — в файл 2.txt"),
      QStringLiteral("Проверить обновления сейчас"),
      QStringLiteral("Строки файла 1.txt, заголовки которых (до запятой или скобки) не найдены в справочнике, — "
                     "в файл 2.txt")};
  // The loop runs over the bar's item count, while hints holds five entries, matching the five
  // items BuildTaskColumn adds; the two must stay in step.
  for (int item = 0; item < JvXPBarAction->ItemCount(); ++item) {
    JvXPBarAction->Item(item).SetHint(hints[item]);
    JvXPBarAction->Item(item).setAccessibleDescription(hints[item]);
  }
  JvXPBarAction->setVisible(true);
}

// The term-list bar is not collapsible, so the list always shows; LoadSection replaces its caption
// with each section's header.
QWidget* TForm1::BuildListArea() {
  JvXPBar2 = new widgets::CollapsibleBar(QStringLiteral("Общие термины"));
  JvXPBar2->SetIcon(barIcon_);
  JvXPBar2->SetCollapsible(false);

  auto* body = new QWidget;
  // Expanding vertically: below the 25-pixel alphabet strip, the grid with stretch 1 takes
  // whatever height the window gains or gives up.
  body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Edit1 = new browse::AlphabetStrip;
  Edit1->setFixedHeight(25);
  Edit1->setAccessibleName(QStringLiteral("Алфавит"));
  Edit1->setAccessibleDescription(QStringLiteral("Щелчок по букве переходит к первому термину на эту букву"));
  layout->addWidget(Edit1);
  // The grid shows handbook_.DataSource1; a right click raises customContextMenuRequested, which
  // the constructor answers with TBXPopupMenu1.
  DBGridEh1 = new browse::TermGrid(handbook_.DataSource1);
  DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(DBGridEh1, 1);
  JvXPBar2->SetBody(body);

  auto* area = new QWidget;
  auto* frame = new QVBoxLayout(area);
  frame->setContentsMargins(5, 8, 5, 8);
  frame->addWidget(JvXPBar2);
  return area;
}

// Runs before BuildLayout: the bars add these actions as items, and the search button takes its
// picture from PngImageList1.
void TForm1::BuildActions() {
  // Each caption doubles as tooltip and status tip, and the window is the parent of every action.
  auto newAction = [this](const QString& caption) {
    auto* action = new QAction(caption, this);
    action->setToolTip(caption);
    action->setStatusTip(caption);
    return action;
  };
  Action1 = newAction(QStringLiteral("Добавить статью"));
  Action2 = newAction(QStringLiteral("Редактировать статью"));
  Action4 = newAction(QStringLiteral("Послать изменения производителю"));
  Action5 = newAction(QStringLiteral("Корванд в интернете"));
  Action6 = newAction(QStringLiteral("Форум Корванда"));

  // The term grid's context menu offers only adding and editing an article.
  TBXPopupMenu1 = new QMenu(this);
  TBXPopupMenu1->addAction(Action1);
  TBXPopupMenu1->addAction(Action2);

  PngImageList1 = new widgets::ImageList(QSize(16, 16), this);
  PngImageList1->Add(widgets::MagnifierPicture());
}

}  // namespace app
