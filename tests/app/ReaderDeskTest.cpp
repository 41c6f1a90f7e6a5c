// The reader's history and favourites in the main window: the two bars, opening an entry as a
// search hit opens, an entry whose article is gone, a restart, a rename by the producer's update,
// and the favourites' file.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include <fstream>
#include <string>
#include <vector>

#include "browse/ReaderBars.h"
#include "cards/CardWindow.h"
#include "desk/ReaderData.h"
#include "store/SqlExecutor.h"
#include "tests/app/SearchWindowFixture.h"
#include "tests/support/Ansi.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"

namespace app_tests {
namespace {

using testing_support::ansi;

// Section keys 0 to 2; term keys skip 3 and 6; keys 4 and 5 are in section 1, keys 7 and 8 in
// section 2.
std::vector<std::string> Handbook() {
  return {SectionLine(0, "Общие термины"), SectionLine(1, "Кардиология"), SectionLine(2, "Инфекции"),
          Term(1, "Анемия", 0), Term(2, "Гастрит", 0), Term(4, "Тахикардия", 1), Term(5, "Брадикардия", 1),
          Term(7, "Эндокардит", 2), Term(8, "Тиф", 2)};
}

class ReaderDeskTest : public SearchWindowTest {
 protected:
  browse::ReaderBars& Bars() const { return form_->ReaderBars(); }
  // Row texts top to bottom, turned from QString with FromQString, to compare with ansi strings.
  std::vector<std::string> Listed(const QListWidget& list) const {
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row) texts.push_back(platform::FromQString(list.item(row)->text()));
    return texts;
  }
  // CardKey of 0 means no card came up, so the search found nothing to open.
  void OpenBySearch(const char* headword) {
    Search(headword);
    ASSERT_NE(CardKey(), 0) << headword;
  }
  // Enter on an entry, as the keyboard opens it.
  void PressEnterOn(QListWidget& list, int row) {
    // The row is made current and the list focused first, so Return acts on that row as a keyboard
    // press would.
    list.setCurrentRow(row);
    list.setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&list, &press);
  }
  // Runs UTF-8 SQL, turned by ansi, on the handbook's own connection and commits, so the window's
  // later reads see the change.
  void Execute(const std::string& sqlUtf8) {
    store::SqlExecutor statement(handbook_.Connection());
    statement.SetSQL(ansi(sqlUtf8));
    statement.ExecQuery();
    handbook_.Connection().Commit();
  }
};

TEST_F(ReaderDeskTest, TheBarsComeAfterTheOthersCollapsedAndListTheArticlesShownNewestFirst) {
  StartSearching(Handbook());
  EXPECT_TRUE(Bars().HistoryBar()->Collapsed());
  EXPECT_TRUE(Bars().FavouritesBar()->Collapsed());
  EXPECT_EQ(Bars().HistoryBar()->Caption(), QStringLiteral("История"));
  EXPECT_EQ(Bars().FavouritesBar()->Caption(), QStringLiteral("Избранное"));
  EXPECT_GT(Bars().HistoryBar()->y(), toolsBar()->y());
  EXPECT_GT(Bars().FavouritesBar()->y(), Bars().HistoryBar()->y());

  OpenBySearch("эндокард");
  OpenBySearch("анеми");
  // Анемия was opened last, so it comes first.
  EXPECT_EQ(Listed(*Bars().HistoryList()), (std::vector<std::string>{ansi("Анемия"), ansi("Эндокардит")}));
  EXPECT_FALSE(Bars().HistoryList()->item(0)->toolTip().isEmpty()) << "with the time";

  // A restart keeps it; the newest entry takes the reader back in one step.
  form_.reset();
  StartSearching({});
  EXPECT_EQ(Listed(*Bars().HistoryList()), (std::vector<std::string>{ansi("Анемия"), ansi("Эндокардит")}));
  // Row 1 is Эндокардит, the older entry; opening it switches to its section 2 and moves it to the
  // front.
  PressEnterOn(*Bars().HistoryList(), 1);
  EXPECT_EQ(handbook_.CurrentSection(), 2);
  EXPECT_EQ(Header(), ansi("Инфекции"));
  EXPECT_EQ(CurrentHeadword(), ansi("Эндокардит"));
  EXPECT_EQ(CardKey(), 7);
  EXPECT_EQ(Listed(*Bars().HistoryList()).front(), ansi("Эндокардит"));

  // "Очистить историю" asks first; "Нет" keeps every entry.
  boxes_.Clear();
  boxes_.WillAnswer(platform::MessageAnswer::No);
  Bars().HistoryBar()->Item(0).click();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].kind, testing_support::ShownMessage::Kind::Question);
  EXPECT_NE(boxes_.Shown()[0].text.find(ansi("Очистить историю? В ней 2 статьи.")), std::string::npos)
      << boxes_.Shown()[0].text;
  EXPECT_EQ(Bars().HistoryList()->count(), 2);
  boxes_.WillAnswer(platform::MessageAnswer::Yes);
  Bars().HistoryBar()->Item(0).click();
  EXPECT_EQ(Bars().HistoryList()->count(), 0);
}

TEST_F(ReaderDeskTest, AFavouriteOpensInItsCategoryAndFollowsARenameByAnUpdate) {
  StartSearching(Handbook());
  OpenBySearch("тахикард");
  // Action6 on each card makes its article a favourite; the list shows the newest first, Гастрит
  // then Тахикардия.
  form_->CurrentCard()->findChild<QAction*>(QStringLiteral("Action6"))->trigger();
  OpenBySearch("гастри");
  form_->CurrentCard()->findChild<QAction*>(QStringLiteral("Action6"))->trigger();
  EXPECT_EQ(Listed(*Bars().FavouritesList()), (std::vector<std::string>{ansi("Гастрит"), ansi("Тахикардия")}));

  // As an applied update changes a term: by its key.
  Execute("update EUPHEMIZMS set EUPHEMIZM = \"Синусовая тахикардия\" where EUPH_UID = 4");
  Bars().FavouritesBar()->SetCollapsed(false);
  EXPECT_EQ(Listed(*Bars().FavouritesList()), (std::vector<std::string>{ansi("Гастрит"), ansi("Синусовая тахикардия")}));

  // Row 1 is the renamed term; it opens in its own section 1 with its key 4, not by the old name.
  PressEnterOn(*Bars().FavouritesList(), 1);
  EXPECT_EQ(handbook_.CurrentSection(), 1);
  EXPECT_EQ(CardKey(), 4);
  EXPECT_EQ(CurrentHeadword(), ansi("Синусовая тахикардия"));
  // The card's commands act on the article it shows.
  EXPECT_EQ(handbook_.TermList().FieldByName("EUPH_UID").AsInteger(), 4);
}

// Тиф, key 8, is both in the history and a favourite before it is deleted, so each list keeps
// exactly one entry.
TEST_F(ReaderDeskTest, AnEntryWhoseArticleIsGoneIsGreyedAndSaysSo) {
  StartSearching(Handbook());
  OpenBySearch("тиф");
  form_->CurrentCard()->findChild<QAction*>(QStringLiteral("Action6"))->trigger();
  form_->CurrentCard()->close();
  Execute("delete from EUPHEMIZMS where EUPH_UID = 8");
  Bars().Refresh();
  for (QListWidget* list : {Bars().HistoryList(), Bars().FavouritesList()}) {
    ASSERT_EQ(list->count(), 1);
    // Greyed means its text colour differs from the list palette's ordinary text colour.
    EXPECT_NE(list->item(0)->foreground().color(), list->palette().color(QPalette::Text));
    boxes_.Clear();
    PressEnterOn(*list, 0);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, ansi("Этой статьи больше нет в справочнике."));
    EXPECT_EQ(CardKey(), 0);
  }
}

TEST_F(ReaderDeskTest, FavouritesGoOutToAFileAndComeBackWithTheMisfitsListedInOneBox) {
  StartSearching(Handbook());
  OpenBySearch("анеми");
  form_->CurrentCard()->findChild<QAction*>(QStringLiteral("Action6"))->trigger();
  const std::string file = (dir_.path() / "favourites.txt").string();
  Bars().ExportFavourites(QString::fromStdString(file));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Анемия\n");

  // A second Тиф, key 9 in section 0, makes the name match two terms, while Холера matches none;
  // lower-case гастрит still finds Гастрит.
  Execute("insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, SECTION_UID) values (9, \"Тиф\", 0)");
  std::ofstream(file, std::ios::binary) << "гастрит\nТиф\nХолера\n";
  boxes_.Clear();
  Bars().ImportFavourites(QString::fromStdString(file));
  EXPECT_EQ(Listed(*Bars().FavouritesList()), (std::vector<std::string>{ansi("Анемия"), ansi("Гастрит")}));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  const std::string& said = boxes_.Shown()[0].text;
  EXPECT_NE(said.find(ansi("Холера")), std::string::npos);
  EXPECT_NE(said.find(ansi("Тиф")), std::string::npos);

  boxes_.Clear();
  // A file that is not there gives one plain message, not a question.
  Bars().ImportFavourites(QString::fromStdString((dir_.path() / "missing.txt").string()));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].kind, testing_support::ShownMessage::Kind::Plain);
}

TEST_F(ReaderDeskTest, TheDataLivesInTheUsersDataFolderNeverInTheHandbook) {
  StartSearching(Handbook());
  OpenBySearch("анеми");
  const std::filesystem::path file = form_->Reader().File();
  // Two levels up from the file is the user's data folder under XDG_DATA_HOME.
  EXPECT_EQ(file.parent_path().parent_path(), dir_.path() / "data" / "Korvand" / "Tessaly");
  EXPECT_TRUE(std::filesystem::exists(file));
}

// Set aside, and the reader told once where the copy went, when the window is up.
TEST_F(ReaderDeskTest, ADamagedFileIsSetAsideAndTheReaderToldOnceWhere) {
  // The handbook is made first, and a ReaderData opened and closed at once, so the data file
  // exists before it is overwritten.
  testing_support::MakeHandbookDatabase(dir_, Handbook(), "DB/HANDBOOK.GDB");
  {
    desk::ReaderData probe(desk::ReaderDataFile(dir_.path() / "data" / "Korvand" / "Tessaly" / "",
                                                DatabaseFile()));
  }
  const std::filesystem::path file =
      desk::ReaderDataFile(dir_.path() / "data" / "Korvand" / "Tessaly" / "", DatabaseFile());
  // The write-ahead log beside the file is removed so nothing can rebuild the data from it once
  // the file holds garbage.
  std::filesystem::remove(file.string() + "-wal");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage";
  StartSearching({});
  EXPECT_TRUE(boxes_.Shown().empty()) << "not before the window is up";
  EXPECT_EQ(form_->Reader().SetAside(), file.string() + ".damaged");
  // The hook is replaced by an empty function, so the ticks run without an update check; two ticks
  // still give exactly one message.
  form_->UpdateCheckHook = [] {};
  form_->FirstTick();
  form_->FirstTick();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_NE(boxes_.Shown()[0].text.find(file.string() + ".damaged"), std::string::npos) << boxes_.Shown()[0].text;
  // Once the damaged file is set aside, a new one records history again.
  OpenBySearch("анеми");
  EXPECT_EQ(Bars().HistoryList()->count(), 1);
}

}  // namespace
}  // namespace app_tests
