/*
 * Provides a search-ready main window for the search and suggestion tests: ThreeCategoryHandbook
 * gives the shared data, and StartSearching opens the window with the editor attached, made
 * active, and the search bar open. The other helpers act on that window as a person would: they
 * type into the search field and send Enter, read the result list back as text and key pairs,
 * double-click an entry in the list's viewport, press a letter of the alphabet strip, and report
 * the current headword and the key of the open card. StartSearching must come first, since every
 * helper works on the window it creates.
 */
#include "tests/app/SearchWindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "browse/AlphabetLetter.h"
#include "browse/AlphabetStrip.h"
#include "cards/CardWindow.h"
#include "tests/support/Ansi.h"
#include "widgets/CollapsibleBar.h"

namespace app_tests {

std::vector<std::string> ThreeCategoryHandbook() {
  return {SectionLine(0, "Общие термины"), SectionLine(1, "Кардиология"), SectionLine(2, "Инфекции"),
          Term(1, "Анемия", 0), Term(2, "Гастрит", 0, "греч. gaster - желудок"), Term(3, "Кардиалгия", 0),
          Term(4, "Тахикардия", 1), Term(5, "Брадикардия", 1), Term(6, "Аритмия", 1),
          Term(7, "Эндокардит", 2), Term(8, "Тиф", 2)};
}

SearchWindowTest::SearchWindowTest() {
  // The editor keeps its placement among the user's settings.
  environment_.Set("XDG_CONFIG_HOME", (dir_.path() / "config").string());
}

// The window holds a pointer to `editor_`, which is destroyed before the base class's `form_`;
// resetting here makes the window go while the editor still exists.
SearchWindowTest::~SearchWindowTest() { form_.reset(); }

app::MainWindow& SearchWindowTest::StartSearching(const std::vector<std::string>& lines) {
  app::MainWindow& form = lines.empty() ? StartWithoutDatabase() : Start(lines);
  form.SetEditor(&editor_);
  // Focus checks in the tests only hold in the active window.
  QApplication::setActiveWindow(&form);
  searchBar()->SetCollapsed(false);
  return form;
}

void SearchWindowTest::WaitForSearchIndex() {
  QElapsedTimer waited;
  waited.start();
  // Polls in 20 ms slices until the index is ready, has failed, or 60 s have passed;
  // WaitIndexInStep then waits for it to catch up with the data.
  while (!handbook_.IndexReady() && handbook_.IndexFailure().empty() && !waited.hasExpired(60000))
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(handbook_.WaitIndexInStep(60000)) << handbook_.IndexFailure();
}

void SearchWindowTest::Search(const char* typedUtf8) { SearchCp1251(testing_support::ansi(typedUtf8)); }

void SearchWindowTest::SearchCp1251(const std::string& typed) {
  searchField()->setText(platform::ToQString(typed));
  searchField()->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(searchField(), &enter);
}

std::vector<SearchEntry> SearchWindowTest::Entries() const {
  std::vector<SearchEntry> entries;
  for (int row = 0; row < searchResults()->count(); ++row) {
    const QListWidgetItem* item = searchResults()->item(row);
    // The text is turned back into Windows-1251, and the term key comes from the item's UserRole
    // data.
    entries.push_back({platform::FromQString(item->text()), item->data(Qt::UserRole).toInt()});
  }
  return entries;
}

void SearchWindowTest::DoubleClickEntry(int row) const {
  QListWidget& list = *searchResults();
  // Scrolling first makes sure the item's rectangle lies inside the viewport, which takes the
  // double click.
  list.scrollToItem(list.item(row));
  Click(*list.viewport(), list.visualItemRect(list.item(row)).center(), true);
}

void SearchWindowTest::PressStripLetter(const std::string& letter) const {
  browse::AlphabetStrip& strip = *alphabetStrip();
  // `gapBefore` is the letter's position in the strip text. If it is 5, `x` moves right while the
  // next point still maps to gap 5 or less, and stops on the last point of gap 5.
  const int gapBefore = static_cast<int>(browse::AlphabetStripText().find(letter));
  const int y = strip.height() / 2;
  // The last point whose gap is still the one before the letter lies on the letter's left half.
  int x = 0;
  while (x + 1 < strip.width() && strip.CharFromPos({x + 1, y}) <= gapBefore) ++x;
  // Fails when no point maps to that gap.
  ASSERT_EQ(strip.CharFromPos({x, y}), gapBefore) << "no point on the letter";
  Click(strip, {x, y}, false);
}

std::string SearchWindowTest::CurrentHeadword() const { return handbook_.TermList().FieldByName("EUPHEMIZM").AsString(); }

int SearchWindowTest::CardKey() const {
  const cards::CardWindow* card = form_->CurrentCard();
  // A hidden card counts as none, so its key reads 0.
  return card && card->isVisible() ? card->TermKey() : 0;
}

}  // namespace app_tests
