// One start of the program for bench/run (its reference is handbook_startup_reference), timed from
// the launch bench/run passes in KORVAND_BENCH_LAUNCH_NS (bench/StartupClock.h):
//   handbook_startup_probe program <program folder> [browse|index]
//     starts as the program does and prints the milliseconds from launch to the first painted
//     term list; with "browse", then lists the biggest category, searches "мозг", waits for the
//     search index to be in step and asks it for suggestions, and prints the peak resident
//     memory; with "index", waits until the search index (built from nothing when the cache
//     folder is new) is in step and prints the peak resident memory then.
// With KORVAND_BENCH_STEPS set, it also tells when it begins and ends making the main window (on
// standard error).
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/QtMessageBoxes.h"
#include "app/MainWindow.h"
#include "bench/LargeHandbook.h"
#include "bench/StartupClock.h"
#include "browse/SectionList.h"
#include "browse/TermGrid.h"
#include "browse/TermSearch.h"
#include "core/Handbook.h"
#include "platform/MessageBoxes.h"
#include "platform/UserFolders.h"
#include "text/Cp1251.h"
#include "text/TextUtilities.h"

namespace {

long PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Runs the event loop until the search index has ended its first pass (it starts after the first
// paint); false after ten minutes.
bool WaitForTheSearchIndex(core::Handbook& handbook) {
  QElapsedTimer waited;
  waited.start();
  while (!handbook.IndexReady() && !waited.hasExpired(600000)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return handbook.IndexReady();
}

int Program(int argc, char** argv, const std::string& folder, const std::string& then) {
  const bool browse = then == "browse";
  core::Handbook handbook(folder);
  QApplication application(argc, argv);
  app::QtMessageBoxes boxes;
  platform::InstallMessageBoxes(&boxes);
  text::InitializeTextUtilities(platform::UserDataFolder());
  int status = 0;
  if (std::getenv("KORVAND_BENCH_STEPS")) std::fprintf(stderr, "before the main window %.1f\n", bench::MillisecondsSinceLaunch());
  {
    app::MainWindow form1(handbook);
    if (std::getenv("KORVAND_BENCH_STEPS")) std::fprintf(stderr, "main window made %.1f\n", bench::MillisecondsSinceLaunch());
    auto* grid = form1.findChild<browse::TermGrid*>();
    if (!grid) return 1;
    bench::FirstPaint painted(*grid->viewport(), [&] {
      std::printf("startup_ms %.1f rows %d\n", bench::MillisecondsSinceLaunch(), handbook.TermList().RecordCount());
      if (browse) {
        std::printf("startup_peak_kib %ld\n", PeakResidentKib());
        handbook.ListCategory(bench::kBiggestSection);
        handbook.FetchAllTerms();
        grid->viewport()->repaint();
        std::printf("biggest_peak_kib %ld\n", PeakResidentKib());
        QListWidget hits;
        form1.Search().Run(text::Utf8ToCp1251("мозг"));
        std::printf("biggest %d hits %d\n", handbook.TermList().RecordCount(), form1.Search().ListHits(hits));
        if (!WaitForTheSearchIndex(handbook)) status = 1;
        for (const char* typed : {"гастрит", "мозг", "ufcnhbn", "помутнение хрусталика"})
          handbook.FindInIndex(text::Utf8ToCp1251(typed), 12);
        std::printf("peak_rss_kib %ld\n", PeakResidentKib());
      }
      if (then == "index") {
        if (!WaitForTheSearchIndex(handbook)) status = 1;
        std::printf("index_build_peak_kib %ld\n", PeakResidentKib());
      }
      std::fflush(stdout);
      QCoreApplication::quit();
    });
    form1.show();
    const int exited = application.exec();
    if (status == 0) status = exited;
  }
  handbook.CloseDatabase();
  text::FinalizeTextUtilities();
  platform::InstallMessageBoxes(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::string(argv[1]) != "program") {
    std::fputs("usage: handbook_startup_probe program <program folder> [browse|index]\n", stderr);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string folder = argv[2];
  const std::string then = argc > 3 ? argv[3] : "";
  return Program(argc, argv, folder, then);
}
