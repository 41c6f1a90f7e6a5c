#pragma once
// The reader's two bars of the left column: "История", the articles shown lately, newest first,
// and "Избранное", the favourites by headword. Each holds a list of a fixed height with its own
// scroll bar and its commands; an entry opens with Enter or a double click. An entry whose
// article is gone from the handbook is greyed. The lists follow every change of the reader's
// data, and the handbook's headwords whenever a bar opens or Refresh is called.
#include <QObject>

#include <cstdint>
#include <set>

class QListWidget;
class QListWidgetItem;
class QWidget;

namespace desk {
class ReaderData;
}
namespace store {
class Database;
}
namespace widgets {
class CollapsibleBar;
}

namespace browse {

class ReaderBars : public QObject {
  Q_OBJECT

 public:
  static constexpr int kListHeight = 124;

  // `dialogParent` owns the file dialogs of the favourites' export and import.
  ReaderBars(desk::ReaderData& reader, store::Database& database, QWidget* dialogParent);
  ~ReaderBars() override;

  // Collapsed at start, as the other bars of the column.
  widgets::CollapsibleBar* HistoryBar() const { return historyBar_; }
  widgets::CollapsibleBar* FavouritesBar() const { return favouritesBar_; }
  QListWidget* HistoryList() const { return historyList_; }
  QListWidget* FavouritesList() const { return favouritesList_; }

  // Reads the entries anew and asks the handbook which are still there and what they are called
  // now (an applied update may have renamed or removed some).
  void Refresh();

  // What the reader is to know about their file (a damaged one set aside, changes that will not be
  // kept), in a message, the first time only.
  void TellAboutTheFile();

  // "Очистить историю", asked first.
  void ClearHistory();
  // "Экспорт в файл…" and "Импорт из файла…" without the file dialog; each says when it cannot,
  // and the import lists in one box the headwords that matched no article or several.
  void ExportFavourites(const QString& fileName);
  void ImportFavourites(const QString& fileName);

 signals:
  // Enter or a double click on an entry.
  void OpenRequested(std::int32_t key);

 private:
  void Fill(bool askHandbook);
  void ChooseExportFile();
  void ChooseImportFile();

  desk::ReaderData& reader_;
  store::Database& database_;
  QWidget* dialogParent_;
  int subscription_ = 0;
  bool filling_ = false;
  bool toldAboutTheFile_ = false;
  std::set<std::int32_t> gone_;  // keys the last look found missing from the handbook
  widgets::CollapsibleBar* historyBar_;
  widgets::CollapsibleBar* favouritesBar_;
  QListWidget* historyList_;
  QListWidget* favouritesList_;
};

}  // namespace browse
