// The search bar through the main window: searching, the result list, opening hits in their
// category, the add-if-not-found road of the import tool, and the alphabet strip over the grid.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "tests/support/EditorControls.h"
#include "browse/TermGrid.h"
#include "browse/TermSearch.h"
#include "cards/ArticleEditor.h"
#include "core/EditorialTools.h"
#include "tests/app/SearchWindowFixture.h"
#include "store/Database.h"
#include "store/Query.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"
#include "widgets/KorSpeedButton.h"

namespace app_tests {
namespace {

using platform::MessageAnswer;
using testing_support::ansi;
using testing_support::ShownMessage;

// The one data set of this file: three sections and eight terms.
std::vector<std::string> Handbook() { return ThreeCategoryHandbook(); }

// Every case twice: the statement answering, and the search index in step answering in its place.
enum class Answering { Statement, Index };

// Instantiated with both Answering values, so every case runs twice; only the Index run waits for
// the index, and AnsweredAsAsked then checks which of the two answered.
class SearchTest : public SearchWindowTest, public ::testing::WithParamInterface<Answering> {
 protected:
  app::MainWindow& StartHandbook() {
    app::MainWindow& form = StartSearching(Handbook());
    if (GetParam() == Answering::Index) WaitForSearchIndex();
    return form;
  }
  // Whether the last search was answered the way the case asks.
  bool AnsweredAsAsked() const { return form_->Search().AnsweredByIndex() == (GetParam() == Answering::Index); }
};

TEST_P(SearchTest, HitsFromEveryCategoryAreListedAndOpenInTheirOwnCategory) {
  StartHandbook();
  // Upper-case "КАРД" still matches the mixed-case headwords. Four hits come from sections 0, 1
  // and 2, listed by headword, each with its term key.
  Search("КАРД");
  EXPECT_TRUE(AnsweredAsAsked());
  EXPECT_EQ(Entries(), (std::vector<SearchEntry>{{ansi("Брадикардия"), 5},
                                                 {ansi("Кардиалгия"), 3},
                                                 {ansi("Тахикардия"), 4},
                                                 {ansi("Эндокардит"), 7}}));
  EXPECT_TRUE(boxes_.Shown().empty());
  // With more than one hit nothing opens until an entry is chosen.
  EXPECT_EQ(CardKey(), 0) << "several hits open nothing by themselves";

  // Entry 3 is Эндокардит, key 7, in section 2; opening it loads that section, where the sorted
  // grid puts Тиф at row 0 and Эндокардит at row 1.
  DoubleClickEntry(3);
  EXPECT_EQ(handbook_.CurrentSection(), 2);
  EXPECT_EQ(Header(), ansi("Инфекции"));
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Тиф"), ansi("Эндокардит")}));
  EXPECT_EQ(CurrentHeadword(), ansi("Эндокардит"));
  EXPECT_EQ(termGrid()->CurrentRow(), 1);
  EXPECT_EQ(CardKey(), 7);

  // Entry 0 takes the grid from section 2 back to section 1.
  DoubleClickEntry(0);
  EXPECT_EQ(handbook_.CurrentSection(), 1);
  EXPECT_EQ(Header(), ansi("Кардиология"));
  EXPECT_EQ(CurrentHeadword(), ansi("Брадикардия"));
  EXPECT_EQ(CardKey(), 5);

  // Within the category already shown the list stays and only the row moves.
  handbook_.MoveToRow(0);
  // The grid is already on section 1, so only the row moves from 0 to Тахикардия.
  DoubleClickEntry(2);
  EXPECT_EQ(handbook_.CurrentSection(), 1);
  EXPECT_EQ(CurrentHeadword(), ansi("Тахикардия"));
  EXPECT_EQ(CardKey(), 4);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_P(SearchTest, ASingleHitOpensAtOnceInItsCategory) {
  app::MainWindow& form = StartHandbook();
  form.LoadSection(1);
  // Section 1 is loaded first. The only hit, Гастрит, is found through its origin "греч. gaster -
  // желудок", so the match ignores case there too, and opening it switches the grid back to
  // section 0.
  Search("GASTER");  // only in the origin, written there in lower case
  EXPECT_TRUE(AnsweredAsAsked());
  EXPECT_EQ(Entries(), (std::vector<SearchEntry>{{ansi("Гастрит"), 2}}));
  // The single entry is selected and its card, key 2, opens with no double click.
  EXPECT_EQ(searchResults()->currentRow(), 0);
  EXPECT_EQ(handbook_.CurrentSection(), 0);
  EXPECT_EQ(Header(), ansi("Общие термины"));
  EXPECT_EQ(CurrentHeadword(), ansi("Гастрит"));
  EXPECT_EQ(CardKey(), 2);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_P(SearchTest, TooShortATextGetsTheMessageAndTheListStays) {
  StartHandbook();
  Search("кард");
  // Prepares the answer for the box that the too-short search raises.
  boxes_.WillAnswer(MessageAnswer::Ok);
  // Two letters are refused, while the three letters of "зуб" and "тиф" in later cases are
  // searched.
  Search("ти");
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].kind, ShownMessage::Kind::Question);
  EXPECT_EQ(boxes_.Shown()[0].text, ansi("Пожалуйста, конкретизируйте поиск"));
  EXPECT_EQ(boxes_.Shown()[0].caption, "");
  EXPECT_EQ(boxes_.Shown()[0].icon, platform::MessageIcon::None);
  // The four entries of "кард" are kept.
  EXPECT_EQ(Entries().size(), 4u);

  // The entries still open their terms.
  DoubleClickEntry(1);
  EXPECT_EQ(CardKey(), 3);
}

TEST_P(SearchTest, NothingFoundIsAPlainMessageUnlessTheImportAsksForTheEditor) {
  app::MainWindow& form = StartHandbook();
  Search("кард");
  // "зуб" is long enough to search and matches nothing, so the list empties and a plain box shows.
  Search("зуб");
  EXPECT_TRUE(AnsweredAsAsked());
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].kind, ShownMessage::Kind::Plain);
  EXPECT_EQ(boxes_.Shown()[0].text, ansi("Не найдено ни одной записи"));
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(form.Search().AddsIfNotFound());

  // A search that finds something leaves the import's request standing for the next one.
  boxes_.Clear();
  // AddIfNotFound sets the request; "тиф" finds a hit, so the request is not used up.
  form.Search().AddIfNotFound();
  Search("тиф");
  EXPECT_TRUE(form.Search().AddsIfNotFound());

  // The headword, origin and description the editor is expected to show when it opens.
  form.EditorialTools().SetPending({ansi("Зубная боль"), ansi("рус."), ansi("Боль в зубе")});
  std::vector<std::string> prefilled;
  // Runs inside the editor's own loop if the editor opens; if it never shows, `prefilled` stays
  // empty and the check below fails.
  QTimer::singleShot(0, [&] {
    if (!editor_.isVisible()) return;
    prefilled = {editor_.Headword(), editor_.Origin(), editor_.Description()};
    testing_support::leaveButton(editor_)->click();
  });
  Search("зуб");
  EXPECT_EQ(prefilled, (std::vector<std::string>{ansi("Зубная боль"), ansi("рус."), ansi("Боль в зубе")}));
  // The not-found search opened the editor in place of the box and used up the request.
  EXPECT_FALSE(form.Search().AddsIfNotFound());
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_TRUE(Entries().empty());
}

// Each text holds signs outside Windows-1251, so it is typed straight into the field rather than
// through Search; "кард✓" shows that one such sign spoils a text whose other letters find four
// hits.
TEST_P(SearchTest, SignsOutsideTheCodePageFindNothing) {
  app::MainWindow& form = StartHandbook();
  auto* field = form.findChild<QLineEdit*>(QStringLiteral("JvEdit1"));
  ASSERT_NE(field, nullptr);
  const QString typed[] = {QStringLiteral("✓✓✓"), QStringLiteral("中文字"), QStringLiteral("😀😀😀"),
                           QStringLiteral("кард✓"), QStringLiteral("½ти")};
  for (const QString& text : typed) {
    // Each round starts from four entries, so an empty list proves the new search ran.
    Search("кард");
    ASSERT_EQ(Entries().size(), 4u);
    boxes_.Clear();
    field->setText(text);
    field->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter is sent to the field itself, as in Search.
    QApplication::sendEvent(field, &enter);

    ASSERT_EQ(boxes_.Shown().size(), 1u) << text.toStdString();
    EXPECT_EQ(boxes_.Shown()[0].text, ansi("Не найдено ни одной записи")) << text.toStdString();
    EXPECT_TRUE(Entries().empty()) << text.toStdString();
    EXPECT_EQ(CardKey(), 0) << text.toStdString();
  }
}

TEST_P(SearchTest, OpeningWithoutASearchOrASelectionOrAfterACommitDoesNothing) {
  app::MainWindow& form = StartHandbook();
  // No search has run yet, so there is nothing to open.
  form.OpenSearchResult();
  Search("кард");
  EXPECT_TRUE(AnsweredAsAsked());
  // Entries exist but none is selected, so opening again does nothing.
  searchResults()->clearSelection();
  form.OpenSearchResult();
  EXPECT_EQ(CardKey(), 0);

  // The end of the transaction closes the search; its entries stay but lead nowhere.
  handbook_.Connection().Commit();
  // Entry 3 is Эндокардит in section 2; after the commit neither the section nor the card changes.
  DoubleClickEntry(3);
  EXPECT_EQ(Entries().size(), 4u);
  EXPECT_EQ(CardKey(), 0);
  EXPECT_EQ(handbook_.CurrentSection(), 0);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_P(SearchTest, AHitDeletedSinceTheSearchOpensNoOtherArticle) {
  app::MainWindow& form = StartHandbook();
  form.LoadSection(1);
  Search("кард");
  // Section 1 sorted is Аритмия, Брадикардия, Тахикардия, so the grid starts on row 0.
  ASSERT_TRUE(handbook_.TermList().FieldByName("EUPHEMIZM").AsString() == ansi("Аритмия"));
  handbook_.MoveToRow(2);  // Тахикардия
  boxes_.WillAnswer(MessageAnswer::Ok);
  // Ctrl+Delete removes the current row once the prepared Ok answers the question.
  PressInGrid(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Аритмия"), ansi("Брадикардия")}));

  // The entry still names Тахикардия, but its key is gone, so no card opens at all.
  DoubleClickEntry(2);  // Тахикардия
  EXPECT_EQ(CardKey(), 0);
  EXPECT_EQ(form.OpenCards(), 0);
}

TEST_P(SearchTest, OpeningTheBarPutsTheFocusInTheFieldAndClosingItKeepsTheEntries) {
  StartHandbook();
  Search("кард");
  searchBar()->SetCollapsed(true);
  // The grid takes the focus first, so the check below shows that reopening the bar moved it.
  termGrid()->setFocus();
  searchBar()->SetCollapsed(false);
  EXPECT_EQ(QApplication::focusWidget(), searchField());
  EXPECT_EQ(Entries().size(), 4u);
}

TEST_P(SearchTest, TheSearchButtonShowsItsPictureCentred) {
  StartHandbook();
  EXPECT_EQ(searchButton()->size(), QSize(22, 22));
  // An offset of 3 on both sides of 22 pixels leaves a 16-pixel picture in the middle.
  EXPECT_EQ(searchButton()->ImagePosition(), QPoint(3, 3));
}

TEST_P(SearchTest, APressOnTheStripMovesTheGridToTheLetterAndFocusesIt) {
  app::MainWindow& form = StartHandbook();
  form.LoadSection(1);
  searchField()->setFocus();
  // Section 1 holds Аритмия, Брадикардия, Тахикардия, so "Т" lands on row 2, and the focus leaves
  // the field for the grid.
  PressStripLetter(ansi("Т"));
  EXPECT_EQ(CurrentHeadword(), ansi("Тахикардия"));
  EXPECT_EQ(termGrid()->currentIndex().row(), 2);
  EXPECT_EQ(QApplication::focusWidget(), termGrid());

  searchField()->setFocus();
  // No headword starts with "Я", so the row stays, but the press still focuses the grid.
  PressStripLetter(ansi("Я"));  // no such headword here
  EXPECT_EQ(CurrentHeadword(), ansi("Тахикардия"));
  EXPECT_EQ(QApplication::focusWidget(), termGrid());
}

// Names the two runs "Statement" and "Index" in the test names.
INSTANTIATE_TEST_SUITE_P(Answering, SearchTest, ::testing::Values(Answering::Statement, Answering::Index),
                         [](const auto& info) { return info.param == Answering::Index ? "Index" : "Statement"; });

// A jump whose rows fail as they arrive: the error stops in the box at the press, and the program
// goes on with the next one.
class FailingJumpTest : public SearchWindowTest {};

TEST_F(FailingJumpTest, AJumpThatFailsShowsTheErrorAndTheProgramGoesOn) {
  std::vector<std::string> lines = Handbook();
  // More terms than the list's first rows, so that the jump to the last letter reads on.
  for (int key = 1000; key < 1150; ++key) lines.push_back(Term(key, "Бактерия " + std::to_string(key), 0));
  lines.push_back(Term(2000, "Язва", 0));
  testing_support::MakeHandbookDatabase(dir_, lines, "DB/HANDBOOK.GDB");
  {
    // The row of key 1140 cannot be read.
    store::Database database;
    // The computed column casts 'x' to integer only for key 1140, so that one row fails to read
    // while the rows around it read.
    database.Open(DatabaseFile());
    store::Query alter(database);
    alter.SetSQL("alter table EUPHEMIZMS add BROKEN computed by "
                 "(case when EUPH_UID = 1140 then cast('x' as integer) else 0 end)");
    alter.Open();
    database.Commit();
  }
  // Empty lines start on the database file just prepared instead of building a new one.
  app::MainWindow& form = StartSearching({});
  // The rows read at start end before key 1140, so no box shows yet.
  ASSERT_TRUE(boxes_.Shown().empty()) << "the first rows are read";
  ASSERT_EQ(GridHeadwords().front(), ansi("Анемия"));

  // The jump reads past key 1140 and fails there; the failure shows in one error box.
  PressStripLetter(ansi("Я"));
  ASSERT_EQ(boxes_.Errors().size(), 1u);
  EXPECT_EQ(boxes_.Shown().size(), 1u);

  // Section 1 holds none of the broken rows, so it loads and the strip works again.
  Click(categoryBar()->Item(1), QPoint(5, 5));
  EXPECT_EQ(GridHeadwords(),
            (std::vector<std::string>{ansi("Аритмия"), ansi("Брадикардия"), ansi("Тахикардия")}));
  PressStripLetter(ansi("Т"));
  EXPECT_EQ(CurrentHeadword(), ansi("Тахикардия"));
  // No second box: the earlier failure left nothing behind to raise again.
  EXPECT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace app_tests
