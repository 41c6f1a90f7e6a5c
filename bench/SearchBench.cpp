// The search index on a large handbook, for bench/run: the build in the background beside a bare
// fetch of every term's text, the suggestions of each keystroke of typed words (found and painted)
// beside the result-list search of the whole word, the memory the index adds to the program and
// its size on disk beside the handbook's. Prints one JSON line per row.
#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BareFetch.h"
#include "bench/LargeHandbook.h"
#include "bench/Measure.h"
#include "bench/ProgramFolder.h"
#include "browse/SuggestionPopup.h"
#include "browse/TermSearch.h"
#include "core/Handbook.h"
#include "platform/UserFolders.h"
#include "search/IndexLocation.h"
#include "search/SubstringTable.h"
#include "store/Query.h"
#include "text/Cp1251.h"
#include "text/TextUtilities.h"

namespace {

using bench::Report;

double ResidentMib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  return 0;
}

double CpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double FolderMib(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return static_cast<double>(bytes) / (1 << 20);
}

void ReportMib(const std::string& operation, double mib, const std::string& goal) {
  std::printf("{\"operation\": \"%s\", \"mib\": %.1f, \"goal\": \"%s\"}\n", operation.c_str(), mib, goal.c_str());
  std::fflush(stdout);
}

double Percentile95(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

// Headwords of the handbook to type: from the start, the middle and the end of the biggest list.
std::vector<std::string> WordsToType(const store::Query& termList) {
  std::vector<std::string> words;
  const int column = termList.FieldIndex("EUPHEMIZM");
  for (const int row : {0, termList.RecordCount() / 2, termList.RecordCount() - 1}) {
    std::string headword(termList.Text(row, column));
    headword = headword.substr(0, std::min<std::size_t>(headword.find_last_not_of(' ') + 1, 16));
    words.push_back(headword);
  }
  // A mistyped word and one in the other layout.
  words.push_back(text::Utf8ToCp1251("гипертензыя"));
  words.push_back("ufcnhbn");
  return words;
}

// The first screen of headwords of a listed category, one a line.
std::string FirstHeadwords(const store::Query& termList) {
  std::string lines;
  const int column = termList.FieldIndex("EUPHEMIZM");
  for (int row = 0; row < std::min(termList.RecordCount(), 30); ++row)
    lines += std::string(termList.Text(row, column)) + "\n";
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<bench::BudgetArguments> arguments =
      bench::ReadBudgetArguments(argc, argv, "handbook_search_bench");
  if (!arguments) return 2;
  QApplication application(argc, argv);
  const auto& [file, terms, repetitions] = *arguments;
  const bool large = terms >= 1000000;
  const std::string size = bench::Size(terms);
  const std::string folder = bench::ProgramFolderFor(file);
  const std::filesystem::path cache = folder + "cache";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  text::InitializeTextUtilities(platform::UserDataFolder());
  int status = 0;
  try {
    core::Handbook handbook(folder);
    handbook.OpenDatabase();
    // Today's program after the same work: the biggest category listed and a search run, in a window
    // that shows headwords (so that the fonts for Cyrillic text are loaded, as in the program).
    handbook.ListCategory(bench::kBiggestSection);
    browse::TermSearch(handbook).Run(text::Utf8ToCp1251("мозг"));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(new QLabel(QString::fromStdString(text::Cp1251ToUtf8(FirstHeadwords(handbook.TermList())))));
    layout->addStretch();
    window.resize(842, 672);
    window.show();
    QApplication::processEvents();
    malloc_trim(0);
    const double before = ResidentMib();

    // The build: the program's thread from an empty cache.
    bench::Timing build;
    const double cpuBefore = CpuMilliseconds();
    build.program = bench::MillisecondsOf([&] {
      handbook.StartSearchIndex();
      if (!handbook.WaitIndexInStep(3600 * 1000)) throw std::runtime_error(handbook.IndexFailure());
    });
    const bench::Timing buildCpu{CpuMilliseconds() - cpuBefore, std::nullopt};

    // Each keystroke: the suggestions found and painted.
    browse::SuggestionPopup popup(*field, window);
    std::vector<double> keystrokes;
    const std::vector<std::string> words = WordsToType(handbook.TermList());
    for (const std::string& word : words)
      for (int round = 0; round < repetitions; ++round)
        for (std::size_t letters = 1; letters <= word.size(); ++letters)
          keystrokes.push_back(bench::MillisecondsOf([&] {
            popup.ShowHits(handbook.FindInIndex(word.substr(0, letters), 12));
            popup.repaint();
            // The rows of the keystroke before, as the program's event loop deletes them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          }));
    malloc_trim(0);
    const double added = ResidentMib() - before;

    // The references, after the memory is measured: a bare fetch of every term's text (the 1 MB
    // articles' first 30,000 characters: longer ones do not come inline) and the result-list search.
    bench::BareAttachment bare(file.string());
    build.reference = bench::MillisecondsOf([&] {
      bench::BareFetch(bare.Get(), bare.Transaction(),
                       "select EUPH_UID, EUPHEMIZM, ETIOLOGY, substring(DESCRIPTION from 1 for 30000), SECTION_UID "
                       "from EUPHEMIZMS",
                       true);
    });
    Report("search index built in the background, " + size, build, large ? "ms<=150000" : "ms<=15000",
           "bare fetch of every term's text");
    // On a shared machine the wall time is mostly the other work's; the process's CPU time is not.
    Report("search index built in the background, CPU time, " + size, buildCpu, large ? "ms<=150000" : "ms<=15000");
    std::vector<double> references;
    for (const std::string& word : words)
      if (word.size() >= 3)
        references.push_back(bench::MillisecondsOf(
            [&] { bench::BareFetch(bare.Get(), bare.Transaction(), browse::SearchStatement(word)); }));
    Report("suggestions of a keystroke, found and painted, 95th percentile, " + size,
           {Percentile95(keystrokes), bench::Median(references)}, large ? "ms<=100" : "ms<=30",
           "result-list search of the whole word, bare fetch");
    ReportMib(
        "resident memory the search index adds (biggest category listed, a search run, the window shown before), " +
            size,
        added, "mib<=30");
    const double handbookMib = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    // The index folder and the substring table beside it; the table made the goal 1.3 x the handbook.
    const std::filesystem::path folder = search::IndexFolderFor(platform::SearchIndexesFolder(), handbook.DatabaseFile());
    const double tableMib =
        static_cast<double>(std::filesystem::file_size(search::SubstringTableFile(folder))) / (1 << 20);
    ReportMib("search index on disk with its substring table (" + std::to_string(static_cast<int>(tableMib)) +
                  " MiB; handbook file " + std::to_string(static_cast<int>(handbookMib)) + " MiB), " + size,
              FolderMib(folder) + tableMib, "mib<=" + std::to_string(handbookMib * 1.3));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "handbook_search_bench: %s\n", text::Cp1251ToUtf8(error.what()).c_str());
    status = 1;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status;
}
