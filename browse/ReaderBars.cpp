/*
 * Builds two lists, each with a collapsible bar, and wires the bars' commands, the lists'
 * activation and the bars' opening to this object. Fill rebuilds both lists from ReaderData. Each
 * change the reader reports triggers a Fill that stays local. Opening a bar or calling Refresh
 * triggers a Fill that also asks the database which keys still exist and what they are called. The
 * file dialogs feed the export and import, which report in message boxes.
 */
#include "browse/ReaderBars.h"

#include <QDir>
#include <QFileDialog>
#include <QListWidget>

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "desk/FavouritesFile.h"
#include "desk/FavouritesImport.h"
#include "desk/HandbookTerms.h"
#include "desk/ReaderData.h"
#include "platform/DateTimeText.h"
#include "platform/Guarded.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"
#include "store/DatabaseError.h"
#include "widgets/CollapsibleBar.h"

namespace browse {
namespace {

// Each item keeps its term key under this role, and the activation handler reads it back as an
// int.
constexpr int kKeyRole = Qt::UserRole;

// The vertical scroll bar is always shown and the background takes the tooltip colour.
QListWidget* NewList(const QString& name, const QString& description) {
  auto* list = new QListWidget;
  list->setFixedHeight(ReaderBars::kListHeight);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setTextElideMode(Qt::ElideRight);
  QPalette colours = list->palette();
  colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
  list->setPalette(colours);
  list->setAccessibleName(name);
  list->setAccessibleDescription(description);
  return list;
}

// The bar starts collapsed, so its list stays hidden until opened.
widgets::CollapsibleBar* NewBar(const QString& caption, QListWidget* list) {
  auto* bar = new widgets::CollapsibleBar(caption);
  bar->SetCollapsed(true);
  bar->SetBody(list);
  return bar;
}

QString Cp1251ToQ(const std::string& text) { return platform::ToQString(text); }

// A term no longer present is drawn in the disabled text colour, and its date or empty text is
// replaced by a notice. The same text serves as both the tooltip and the accessible description.
void AddEntry(QListWidget& list, std::int32_t key, const std::string& headword, const QString& when, bool present) {
  auto* item = new QListWidgetItem(Cp1251ToQ(headword), &list);
  item->setData(kKeyRole, key);
  QString description = when;
  if (!present) {
    item->setForeground(list.palette().color(QPalette::Disabled, QPalette::Text));
    description = QStringLiteral("Этой статьи больше нет в справочнике.");
  }
  item->setToolTip(description);
  item->setData(Qt::AccessibleDescriptionRole, description);
}

// "статья", "статьи" or "статей" after a count.
QString ArticlesWord(std::size_t count) {
  // Russian plural choice: 21 gives lastTwo 21 and last 1, so "статья"; 12 gives lastTwo 12, so
  // "статей"; 103 gives last 3, so "статьи"; 0 gives "статей".
  const std::size_t lastTwo = count % 100;
  const std::size_t last = count % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return QStringLiteral("статей");
  if (last == 1) return QStringLiteral("статья");
  if (last >= 2 && last <= 4) return QStringLiteral("статьи");
  return QStringLiteral("статей");
}

}  // namespace

ReaderBars::ReaderBars(desk::ReaderData& reader, store::Database& database, QWidget* dialogParent)
    : reader_(reader), database_(database), dialogParent_(dialogParent) {
  historyList_ = NewList(QStringLiteral("История"), QStringLiteral("Показанные статьи, последняя сверху; Enter открывает"));
  favouritesList_ = NewList(QStringLiteral("Избранное"), QStringLiteral("Избранные статьи по алфавиту; Enter открывает"));
  historyBar_ = NewBar(QStringLiteral("История"), historyList_);
  // Item indexes given here are the ones the ItemClicked handlers receive: 0 on the history bar,
  // and 0 and 1 on the favourites bar.
  historyBar_->AddItem(QStringLiteral("Очистить историю"), 0, QStringLiteral("Удаляет все записи истории"));
  favouritesBar_ = NewBar(QStringLiteral("Избранное"), favouritesList_);
  favouritesBar_->AddItem(QStringLiteral("Экспорт в файл…"), 0,
                          QStringLiteral("Записывает заголовки избранных статей в текстовый файл, по одному в строке"));
  favouritesBar_->AddItem(QStringLiteral("Импорт из файла…"), 1,
                          QStringLiteral("Добавляет в избранное статьи, заголовки которых перечислены в текстовом файле"));
  historyBar_->setObjectName(QStringLiteral("HistoryBar"));
  favouritesBar_->setObjectName(QStringLiteral("FavouritesBar"));
  historyList_->setObjectName(QStringLiteral("HistoryList"));
  favouritesList_->setObjectName(QStringLiteral("FavouritesList"));

  // The history bar has a single item, so its index is ignored.
  connect(historyBar_, &widgets::CollapsibleBar::ItemClicked, this, platform::Guard([this] { ClearHistory(); }));
  connect(favouritesBar_, &widgets::CollapsibleBar::ItemClicked, this, platform::Guard([this](int index) {
    if (index == 0) ChooseExportFile();
    if (index == 1) ChooseImportFile();
  }));
  for (QListWidget* list : {historyList_, favouritesList_})
    connect(list, &QListWidget::itemActivated, this,
            platform::Guard([this](QListWidgetItem* item) { emit OpenRequested(item->data(kKeyRole).toInt()); }));
  // CollapsedChange carries true when the bar closes; only opening refreshes, which is the one
  // path that queries the database.
  for (widgets::CollapsibleBar* bar : {historyBar_, favouritesBar_})
    connect(bar, &widgets::CollapsibleBar::CollapsedChange, this, platform::Guard([this](bool collapsing) {
      if (!collapsing) Refresh();
    }));
  // Changes to the reader's data refill without asking the database. The returned id is kept so
  // the destructor can unsubscribe.
  subscription_ = reader_.Subscribe([this] { Fill(false); });
  Fill(false);
}

// After this the reader no longer calls a Fill on a destroyed object.
ReaderBars::~ReaderBars() { reader_.Unsubscribe(subscription_); }

void ReaderBars::Refresh() { Fill(true); }

void ReaderBars::Fill(bool askHandbook) {
  // Renaming below tells the subscribers, this one included.
  if (filling_) return;
  // Rename below triggers the subscription, which would call Fill again mid-fill; the flag turns
  // that call into a return.
  filling_ = true;
  std::vector<desk::HistoryEntry> history = reader_.History();
  std::vector<desk::Favourite> favourites = reader_.Favourites();
  if (askHandbook) {
    // A key in both history and favourites appears twice here; gone_ is a set, so the repeat does
    // no harm.
    std::vector<std::int32_t> keys;
    for (const auto& entry : history) keys.push_back(entry.key);
    for (const auto& favourite : favourites) keys.push_back(favourite.key);
    try {
      const auto present = desk::PresentTerms(database_, keys);
      // Cleared only after a successful look, so a failed query keeps the previous greying.
      gone_.clear();
      for (const std::int32_t key : keys)
        if (!present.contains(key)) gone_.insert(key);
      // Headwords are renamed first, and both lists are then re-read so the new names are shown.
      reader_.Rename(desk::HeadwordsOf(present));
      history = reader_.History();
      favourites = reader_.Favourites();
    } catch (const store::DatabaseError&) {
      // Without the handbook the entries are shown as they were kept.
    }
  }
  // Current rows survive the refill, clamped to the new count: row 7 of a list now 5 long becomes
  // row 4, and an empty list gives -1, meaning no current row.
  const int historyRow = historyList_->currentRow();
  const int favouritesRow = favouritesList_->currentRow();
  historyList_->clear();
  for (const auto& entry : history)
    AddEntry(*historyList_, entry.key, entry.headword, Cp1251ToQ(platform::DateTimeToText(entry.shownAt)),
             !gone_.contains(entry.key));
  favouritesList_->clear();
  for (const auto& favourite : favourites)
    AddEntry(*favouritesList_, favourite.key, favourite.headword, QString(), !gone_.contains(favourite.key));
  historyList_->setCurrentRow(std::min(historyRow, historyList_->count() - 1));
  favouritesList_->setCurrentRow(std::min(favouritesRow, favouritesList_->count() - 1));
  filling_ = false;
}

// A notice is shown at most once per ReaderBars, even when it is empty.
void ReaderBars::TellAboutTheFile() {
  if (toldAboutTheFile_) return;
  toldAboutTheFile_ = true;
  const std::string notice = reader_.Notice();
  if (!notice.empty()) platform::Boxes().ShowMessage(notice);
}

// Up to 500 entries on one key: asked first.
void ReaderBars::ClearHistory() {
  const std::size_t entries = reader_.History().size();
  // With no history nothing is asked.
  if (entries == 0) return;
  // With 3 entries the question reads "Очистить историю? В ней 3 статьи."
  const platform::MessageAnswer answer = platform::Boxes().Ask(
      platform::FromQString(QStringLiteral("Очистить историю? В ней %1 %2.").arg(entries).arg(ArticlesWord(entries))),
      platform::FromQString(QStringLiteral("История")), platform::MessageButtons::YesNo, platform::MessageIcon::Question);
  if (answer == platform::MessageAnswer::Yes) reader_.ClearHistory();
}

void ReaderBars::ChooseExportFile() {
  const QString fileName = QFileDialog::getSaveFileName(
      dialogParent_, QStringLiteral("Экспорт избранного"), QDir::home().filePath(QStringLiteral("Избранное.txt")),
      QStringLiteral("Текст (*.txt);;Все файлы (*)"));
  // An empty name means the dialog was cancelled.
  if (!fileName.isEmpty()) ExportFavourites(fileName);
}

void ReaderBars::ChooseImportFile() {
  const QString fileName = QFileDialog::getOpenFileName(dialogParent_, QStringLiteral("Импорт избранного"), QDir::homePath(),
                                                        QStringLiteral("Текст (*.txt);;Все файлы (*)"));
  if (!fileName.isEmpty()) ImportFavourites(fileName);
}

void ReaderBars::ExportFavourites(const QString& fileName) {
  try {
    // Any std::exception from the write becomes a message naming the file with the platform's
    // separators.
    desk::ExportFavourites(fileName.toStdString(), reader_.Favourites());
  } catch (const std::exception&) {
    platform::Boxes().ShowMessage(
        platform::FromQString(QStringLiteral("Не удалось записать файл %1.").arg(QDir::toNativeSeparators(fileName))));
  }
}

void ReaderBars::ImportFavourites(const QString& fileName) {
  try {
    // The import's result is shown as one report. A FavouritesError shows its own text, and other
    // exceptions pass to the caller.
    platform::Boxes().ShowMessage(desk::ImportReport(desk::ImportFavourites(fileName.toStdString(), database_, reader_)));
  } catch (const desk::FavouritesError& error) {
    platform::Boxes().ShowMessage(error.what());
  }
}

}  // namespace browse
