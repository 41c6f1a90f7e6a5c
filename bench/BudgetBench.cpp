// The budget of what the user waits for on a large handbook, each beside its reference in one run:
// listing the biggest category, searching, locating by letter, opening a 1 MB article, building
// the change document, MD5 and FastPos. Prints one JSON line per operation for bench/run.
//
//   handbook_budget_bench <handbook made by handbook_bench_data> <terms> [repetitions]
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QTextBrowser>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/BareFetch.h"
#include "bench/LargeHandbook.h"
#include "bench/Measure.h"
#include "bench/ProgramFolder.h"
#include "browse/AlphabetJump.h"
#include "browse/SectionList.h"
#include "browse/TermGrid.h"
#include "browse/SearchResultList.h"
#include "browse/TermSearch.h"
#include "store/Query.h"
#include "cards/ArticleDesk.h"
#include "article/ArticleHtml.h"
#include "core/Handbook.h"
#include "exchange/ChangeDocument.h"
#include "exchange/ChangedTerms.h"
#include "platform/QtText.h"
#include "store/LocateRow.h"
#include "store/Records.h"
#include "store/Statements.h"
#include "text/Cp1251.h"
#include "text/FastPos.h"
#include "text/Format.h"
#include "text/Md5.h"

#ifdef HANDBOOK_BENCH_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

using bench::ProgramFolderFor;
using bench::Report;
using bench::Size;
using bench::TimeAlone;
using bench::TimeSideBySide;

void Require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(what);
}

// The handbook as the program finds it: <folder>/DB/HANDBOOK.GDB, here a link to the data file.
// A category listed and its grid painted with the first rows; the slowest category's median.
void MeasureFirstScreens(core::Handbook& handbook, browse::TermGrid& grid, int terms, int repetitions) {
  double slowest = 0;
  int slowestSection = 0;
  for (int section = 0; section < bench::kCategories; ++section) {
    const auto screen = TimeAlone(
        repetitions,
        [&] {
          handbook.ListCategory(section);
          grid.viewport()->repaint();
        },
        [] {});
    if (screen.program > slowest) {
      slowest = screen.program;
      slowestSection = section;
    }
  }
  Report("first screen of a category painted, slowest of " + std::to_string(bench::kCategories) +
             " (section " + std::to_string(slowestSection) + "), " + Size(terms),
         {slowest, std::nullopt}, "ms<=50");
}

// The biggest category listed, then the event loop runs until every row has arrived: the longest
// the loop was kept from input (a key press waits at most that long) and the whole arrival.
void MeasureArrival(core::Handbook& handbook, browse::TermGrid& grid, int terms) {
  handbook.ListCategory(bench::kBiggestSection);
  grid.viewport()->repaint();
  QElapsedTimer whole;
  whole.start();
  double longest = 0;
  auto last = std::chrono::steady_clock::now();
  while (handbook.TermList().Fetching()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const auto now = std::chrono::steady_clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  const double arrived = static_cast<double>(whole.nsecsElapsed()) / 1e6;
  Report("longest wait for input while the biggest category's rows arrive, " + Size(terms), {longest, std::nullopt},
         "ms<=50");
  Report("biggest category: every row arrived on the event loop, " + Size(terms), {arrived, std::nullopt},
         terms >= 1000000 ? "ms<=2000" : "ms<=200");
}

void MeasureBrowsing(core::Handbook& handbook, bench::BareAttachment& bare, int terms, int repetitions) {
  const bool large = terms >= 1000000;
  browse::TermGrid grid(handbook.TermListView());
  // As the main window has it.
  grid.SetFetchListEnd([&handbook] { handbook.FetchListEnd(); });
  grid.resize(700, 500);
  grid.show();
  const std::string biggest = text::Format(store::statements::SelectSectionTerms, {bench::kBiggestSection});
  int bareRows = 0;
  // The whole list: listed, every row fetched, repainted.
  const auto listing = TimeSideBySide(
      repetitions,
      [&] {
        handbook.ListCategory(bench::kBiggestSection);
        handbook.FetchAllTerms();
        grid.viewport()->repaint();
      },
      [&] { bareRows = bench::BareFetch(bare.Get(), bare.Transaction(), biggest); }, [] {});
  Require(handbook.TermList().RecordCount() == bareRows && bareRows > 0, "the listing lost rows");
  Report("LoadSection, biggest category (" + std::to_string(bareRows) + " rows), every row fetched, " + Size(terms),
         listing, large ? "ratio<=1.2" : "ratio<=1.2,ms<=100", "bare fetch, blob ids");

  MeasureFirstScreens(handbook, grid, terms, repetitions);
  MeasureArrival(handbook, grid, terms);

  QListWidget hits;
  hits.resize(300, 500);
  hits.show();
  // The statement's way, as the search takes it when the index is not in step.
  store::Query statementHits(handbook.Connection());
  for (const char* typed : {"жув", "мозг"}) {
    const std::string cp1251 = text::Utf8ToCp1251(typed);
    int found = 0;
    const auto search = TimeSideBySide(
        repetitions,
        [&] {
          browse::SearchTerms(statementHits, cp1251);
          browse::ListSearchHits(statementHits, hits);
          hits.viewport()->repaint();
        },
        [&] { found = bench::BareFetch(bare.Get(), bare.Transaction(), browse::SearchStatement(cp1251)); }, [] {});
    Require(hits.count() == found, "the search lost hits");
    Report(std::string("search ") + typed + " (" + std::to_string(found) + " hits), " + Size(terms), search,
           large ? "ratio<=1.1" : "ratio<=1.1,ms<=100", "bare fetch, same statement");
  }
  // The same searches as the program makes them with the search index in step: the substring
  // table read through, the list filled and painted.
  for (const char* typed : {"жув", "мозг"}) {
    const std::string cp1251 = text::Utf8ToCp1251(typed);
    int found = 0;
    bool answered = true;
    const auto search = TimeSideBySide(
        repetitions,
        [&] {
          const auto indexed = browse::SearchTermsInIndex(handbook, cp1251);
          answered = answered && indexed.has_value();
          if (indexed) browse::ListSearchHits(*indexed, hits);
          hits.viewport()->repaint();
        },
        [&] { found = bench::BareFetch(bare.Get(), bare.Transaction(), browse::SearchStatement(cp1251)); }, [] {});
    Require(answered, "the search index did not answer");
    Require(hits.count() == found, "the index's search lost hits");
    Report(std::string("search ") + typed + " from the search index (" + std::to_string(found) + " hits), filled and painted, " +
               Size(terms),
           search, "ms<=100", "bare fetch, the statement");
  }

  handbook.ListCategory(bench::kBiggestSection);
  handbook.FetchAllTerms();
  const std::string lastLetter = text::Utf8ToCp1251("Я");
  const auto locate = TimeAlone(
      repetitions * 5,
      [&] { handbook.MoveToHeadword(lastLetter); },
      [&] { handbook.MoveToRow(0); });
  Require(handbook.TermList().RecNo() > 0, "no headword starts with the last letter");
  Report("LocateRow to the last letter, biggest category, " + Size(terms), locate, "ms<2");
  const auto jump = TimeAlone(
      repetitions * 5,
      [&] {
        browse::JumpToLetter(handbook, grid, lastLetter[0]);
        grid.viewport()->repaint();
      },
      [&] {
        handbook.MoveToRow(0);
        grid.viewport()->repaint();
      });
  Require(handbook.TermList().RecNo() > 0, "the jump went nowhere");
  Report("alphabet jump with repaint, biggest category, every row arrived, " + Size(terms), jump, "ms<50");
  // Before the rest of the list has arrived: the jump fetches what it needs.
  const auto early = TimeAlone(
      repetitions,
      [&] {
        browse::JumpToLetter(handbook, grid, lastLetter[0]);
        grid.viewport()->repaint();
      },
      [&] { handbook.ListCategory(bench::kBiggestSection); });
  Require(handbook.TermList().RecNo() > 0, "the jump went nowhere");
  Report("alphabet jump with repaint, biggest category, right after listing, " + Size(terms), early,
         "ms<=50");
  // End right after listing: the last row, the rows before the last letter left to come.
  const auto end = TimeAlone(
      repetitions,
      [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(&grid, &press);
        grid.viewport()->repaint();
      },
      [&] { handbook.ListCategory(bench::kBiggestSection); });
  Require(grid.CurrentRow() == handbook.TermList().RecordCount() - 1, "End missed the last row");
  Report("End with repaint, biggest category, right after listing, " + Size(terms), end, "ms<=50");
  // A second letter while the rows before the first still arrive.
  const std::string secondLetter = text::Utf8ToCp1251("И");
  const auto second = TimeAlone(
      repetitions,
      [&] {
        browse::JumpToLetter(handbook, grid, secondLetter[0]);
        grid.viewport()->repaint();
      },
      [&] {
        handbook.ListCategory(bench::kBiggestSection);
        browse::JumpToLetter(handbook, grid, lastLetter[0]);
        QElapsedTimer arriving;
        arriving.start();
        while (!arriving.hasExpired(300)) QApplication::processEvents();
      });
  Require(handbook.TermList().RecordCount() > 0, "the second jump lost the list");
  Report("alphabet jump to a second letter, the rows before the first still arriving, biggest category, " +
             Size(terms),
         second, "ms<=50");
}

void MeasureCard(core::Handbook& handbook, int terms, int repetitions) {
  const std::int32_t key = bench::MegabyteArticleKey(0, terms);
  handbook.ListCategory(bench::SectionOfTerm(key));
  Require(handbook.MoveToKey(key), "the 1 MB article is missing");
  const std::string html = article::BuildArticleHtml(store::ReadTermRecord(handbook.TermList()));
  Require(html.size() >= (std::size_t{1} << 20), "the article is not 1 MB");
  cards::ArticleDesk desk(handbook, {});
  QSize cardSize;
  QTextBrowser browser;
  const auto card = TimeSideBySide(
      repetitions,
      [&] {
        desk.OpenCard();
        desk.CurrentCard()->repaint();
        cardSize = desk.CurrentCard()->size();
      },
      [&] {
        browser.resize(cardSize);
        browser.setHtml(platform::ToQString(html));
        browser.show();
        browser.repaint();
      },
      [&] {
        if (desk.CurrentCard()) desk.CurrentCard()->close();
        browser.hide();
        browser.clear();
        QCoreApplication::processEvents();
      });
  Report("card opening, 1 MB article", card, "ratio<=1.2", "bare QTextBrowser, same HTML");
}

void MeasureChangeDocument(core::Handbook& handbook, bench::BareAttachment& bare, int repetitions) {
  std::size_t bytes = 0;
  int rows = 0;
  const auto document = TimeSideBySide(
      repetitions,
      [&] {
        store::Query changedTerms(handbook.Connection());
        const std::vector<std::string> lines = exchange::ChangeDocumentLines(exchange::ReadChangedTerms(changedTerms));
        bytes = exchange::JoinChangeDocument(lines).size();
      },
      [&] {
        rows = bench::BareFetch(bare.Get(), bare.Transaction(), std::string(store::statements::SelectEditedTerms), true) +
               bench::BareFetch(bare.Get(), bare.Transaction(), std::string(store::statements::SelectCreatedTerms), true);
      },
      [] {});
  Require(bytes > 0 && rows > 0, "no changed rows");
  Report("change document of " + std::to_string(rows) + " rows, built and sized", document, "ratio<=1.5",
         "bare fetch, blob texts inline");
}

volatile unsigned char digestSink;

void MeasureText(int repetitions) {
  // 64 MiB of article text.
  std::string article;
  while (article.size() < (std::size_t{1} << 20))
    article += text::Utf8ToCp1251("Воспаление слизистой оболочки желудка, острое или хроническое. ");
  std::string big;
  big.reserve(std::size_t{64} << 20);
  while (big.size() + article.size() <= (std::size_t{64} << 20)) big += article;
  big.resize(std::size_t{64} << 20, ' ');
#ifdef HANDBOOK_BENCH_OPENSSL
  const auto md5 = TimeSideBySide(
      repetitions, [&] { digestSink = text::Md5OfText(big)[0]; },
      [&] {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        EVP_Digest(big.data(), big.size(), digest, &length, EVP_md5(), nullptr);
      },
      [] {});
  Report("Md5OfText, 64 MiB", md5, "speed>=0.9", "OpenSSL EVP_Digest MD5");
#endif
  // A word that occurs only at the end of 1 MB of article text.
  const std::string haystack = article + text::Utf8ToCp1251("гастроскопия");
  const std::string word = text::Utf8ToCp1251("гастроскопия");
  int foundAt = 0;
  const auto find = TimeSideBySide(
      repetitions,
      [&] { for (int i = 0; i < 1000; ++i) foundAt = text::FastPos(word, haystack); },
      [&] { for (int i = 0; i < 1000; ++i) foundAt = static_cast<int>(std::string_view(haystack).find(word)) + 1; },
      [] {});
  Require(foundAt == static_cast<int>(article.size()) + 1, "the word was not found at the end");
  Report("FastPos, word at the end of 1 MB, 1,000 times", find, "speed>=1.0", "std::string_view::find");
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<bench::BudgetArguments> arguments =
      bench::ReadBudgetArguments(argc, argv, "handbook_budget_bench");
  if (!arguments) return 2;
  QApplication application(argc, argv);
  const auto& [file, terms, repetitions] = *arguments;
  const std::string folder = ProgramFolderFor(file);
  int status = 0;
  try {
    core::Handbook handbook(folder);
    handbook.OpenDatabase();
    // The stated state: the search index present (built first if it is not) and in step.
    handbook.StartSearchIndex();
    if (!handbook.WaitIndexInStep(30 * 60 * 1000)) throw std::runtime_error("the search index did not come in step");
    bench::BareAttachment bare(file.string());
    MeasureBrowsing(handbook, bare, terms, repetitions);
    MeasureCard(handbook, terms, repetitions);
    MeasureChangeDocument(handbook, bare, repetitions);
    // Short and easily disturbed by the other work on a shared machine: more repetitions.
    MeasureText(repetitions * 3);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "handbook_budget_bench: %s\n", text::Cp1251ToUtf8(error.what()).c_str());
    status = 1;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status;
}
