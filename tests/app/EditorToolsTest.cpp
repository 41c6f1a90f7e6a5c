// The editorial tools of the hidden bar, driven as a producer's editor does: the switch that shows
// the bar, the pasted line, the stored origin and the sifting of the term file.
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "browse/TermSearch.h"
#include "core/EditorialTools.h"
#include "platform/Clipboard.h"
#include "store/Database.h"
#include "store/LocateRow.h"
#include "store/Query.h"
#include "tests/app/SearchWindowFixture.h"
#include "tests/support/Ansi.h"
#include "tests/support/EditorControls.h"
#include "tests/support/UserDataFolder.h"
#include "text/TextUtilities.h"
#include "widgets/CollapsibleBarItem.h"

namespace app_tests {
namespace {

using testing_support::ansi;

class EditorToolsTest : public SearchWindowTest {
 protected:
  // The window goes before the text utilities end.
  ~EditorToolsTest() override { form_.reset(); }

  app::MainWindow& StartTools() {
    app::MainWindow& form = StartSearching({SectionLine(0, "Общие термины"), SectionLine(1, "Пустой"),
                                        Term(1, "Анемия", 0), Term(2, "Гастрит", 0), Term(3, "Язва", 0, "лат.")});
    form.ShowEditorTools();
    return form;
  }

  // A click of the person's mouse: an error the handler lets through reaches the error box.
  void ClickTool(int item) const {
    QWidget& target = toolsBar()->Item(item);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(3, 3), target.mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
      QApplication::sendEvent(&target, &event);
    }
  }

  // What the editor shows when it opens next; it is then left with "Выйти". The look goes with
  // the editor, so one that never came does not outlive the test.
  std::vector<std::string>* WhenEditorOpens() {
    editorShowed_.clear();
    QTimer::singleShot(0, &editor_, [this] {
      if (!editor_.isVisible()) return;
      editorShowed_ = {editor_.Headword(), editor_.Origin(), editor_.Description()};
      testing_support::leaveButton(editor_)->click();
    });
    return &editorShowed_;
  }

  std::string CommittedValue(const std::string& sql) const {
    store::Database other;
    other.Open(DatabaseFile());
    store::Query query(other);
    query.SetSQL(sql);
    query.Open();
    return query.RecordCount() == 0 ? std::string("(no row)") : std::string(query.Text(0, 0));
  }

  static std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::UserDataFolder data_{dir_.path() / "data"};
  std::vector<std::string> editorShowed_;
};

TEST_F(EditorToolsTest, TheSwitchShowsTheBarWithAHintOnEveryItemAndChangesNothingElse) {
  app::MainWindow& form = StartSearching({SectionLine(0, "Общие термины")});
  struct BarState {
    bool visible;
    bool collapsed;
    int items;
    bool operator==(const BarState&) const = default;
  };
  auto states = [this] {
    std::vector<BarState> all;
    for (widgets::CollapsibleBar* bar : {categoryBar(), searchBar(), actionsBar(), listBar()})
      all.push_back({bar->isVisible(), bar->Collapsed(), bar->ItemCount()});
    return all;
  };
  const std::vector<BarState> before = states();
  EXPECT_FALSE(toolsBar()->isVisible());

  form.ShowEditorTools();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_TRUE(toolsBar()->isVisible());
  EXPECT_EQ(states(), before);
  EXPECT_GT(toolsBar()->mapTo(&form, QPoint()).y(), actionsBar()->mapTo(&form, QPoint()).y());
  EXPECT_LT(toolsBar()->mapTo(&form, QPoint()).x(), app::MainWindow::kColumnWidth);
  QStringList hints;
  for (int i = 0; i < toolsBar()->ItemCount(); ++i) {
    EXPECT_TRUE(toolsBar()->Item(i).text().isEmpty()) << i;
    EXPECT_FALSE(hints.contains(toolsBar()->Item(i).Hint())) << i;
    hints << toolsBar()->Item(i).Hint();
  }
  EXPECT_FALSE(hints.contains(QString()));
}

TEST_F(EditorToolsTest, APastedLineIsSearchedAndOpensTheAddEditorWhenItIsMissing) {
  app::MainWindow& form = StartTools();
  platform::CopyTextToClipboard(ansi("Зубная боль (рус.) – боль в зубе"));
  std::vector<std::string>* shown = WhenEditorOpens();
  ClickTool(0);
  EXPECT_EQ(platform::FromQString(searchField()->text()), ansi("Зубная боль"));
  EXPECT_EQ(*shown, (std::vector<std::string>{ansi("Зубная боль"), ansi("рус."), ansi("боль в зубе")}));
  EXPECT_FALSE(form.Search().AddsIfNotFound());
  EXPECT_TRUE(boxes_.Shown().empty());

  // Found: its card opens, and the request for the editor stands for a later search.
  platform::CopyTextToClipboard(ansi("гастрит - воспаление желудка"));
  ClickTool(0);
  EXPECT_EQ(CardKey(), 2);
  EXPECT_TRUE(form.Search().AddsIfNotFound());

  // A text of no shape searches for the headword parsed before.
  platform::CopyTextToClipboard(ansi("просто слова"));
  ClickTool(0);
  EXPECT_EQ(platform::FromQString(searchField()->text()), ansi("гастрит"));
  EXPECT_EQ(form.EditorialTools().Pending().description, ansi("воспаление желудка"));
}

TEST_F(EditorToolsTest, TheStoredOriginIsKeptAtOnceWithItsMarkAndShownInTheEditor) {
  app::MainWindow& form = StartTools();
  form.EditorialTools().SetPending({"", ansi("греч. gaster"), ""});
  ASSERT_TRUE(handbook_.MoveToKey(2));
  std::vector<std::string>* shown = WhenEditorOpens();
  ClickTool(1);
  EXPECT_EQ(*shown, (std::vector<std::string>{ansi("Гастрит"), ansi("греч. gaster"), "x"}));
  // Left with "Выйти", yet stored, for another connection to see, and not marked as edited.
  EXPECT_EQ(CommittedValue("select ETIOLOGY from EUPHEMIZMS where EUPH_UID = 2"), ansi("греч. gaster"));
  EXPECT_EQ(CommittedValue("select coalesce(CHANGED, 'none') from EUPHEMIZMS where EUPH_UID = 2"), "none");
}

TEST_F(EditorToolsTest, StoringAnOriginInAnEmptyListDoesNothing) {
  app::MainWindow& form = StartTools();
  form.LoadSection(1);
  ASSERT_EQ(handbook_.TermList().RecordCount(), 0);
  form.EditorialTools().SetPending({"", ansi("греч."), ""});
  std::vector<std::string>* shown = WhenEditorOpens();
  ClickTool(1);
  EXPECT_TRUE(shown->empty());
  EXPECT_EQ(handbook_.TermList().RecordCount(), 0);
  EXPECT_EQ(CommittedValue("select count(*) from EUPHEMIZMS"), "3");
}

TEST_F(EditorToolsTest, BothSiftingsReadOneTxtAndWriteTwoTxtInTheDataFolder) {
  StartTools();
  const std::string input = ansi("анемия - малокровие\r\nЗубная боль, острая\tболь\r\nЯзва (лат.) - дефект\r\n");
  std::ofstream(text::DataFolder() / "1.txt", std::ios::binary) << input;
  ClickTool(2);
  EXPECT_EQ(FileBytes(core::TermOutputFile()), ansi("Зубная боль, острая\tболь\r\n"));
  ClickTool(4);
  // Now cut at the comma or parenthesis: "анемия - малокровие" and "Зубная боль" are missing.
  EXPECT_EQ(FileBytes(core::TermOutputFile()), ansi("анемия - малокровие\r\nЗубная боль, острая\tболь\r\n"));
  EXPECT_EQ(core::TermOutputFile(), text::DataFolder() / "2.txt");
  EXPECT_TRUE(boxes_.Errors().empty());
}

TEST_F(EditorToolsTest, AMissingTermFileIsReportedAndTheWindowGoesOn) {
  StartTools();
  ClickTool(2);
  ASSERT_EQ(boxes_.Errors().size(), 1u);
  EXPECT_NE(boxes_.Errors()[0].find((text::DataFolder() / "1.txt").string()), std::string::npos) << boxes_.Errors()[0];
  EXPECT_FALSE(std::filesystem::exists(core::TermOutputFile()));
  Search("анемия");
  EXPECT_EQ(CardKey(), 1);
}

}  // namespace
}  // namespace app_tests
