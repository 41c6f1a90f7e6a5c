// The reference of the start-up for bench/run: an empty Qt Widgets program that attaches to the
// same database and shows one window, timed like handbook_startup_probe (bench/StartupClock.h).
// Its own executable, linking Qt Widgets and the database client only, so it does not pay for the
// program's other libraries at load time:
//   handbook_startup_reference <program folder>
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/StartupClock.h"
#include "store/Database.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: handbook_startup_reference <program folder>\n", stderr);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string folder = argv[1];
  QApplication application(argc, argv);
  store::Database database;
  database.Open(folder + "DB/HANDBOOK.GDB");
  QWidget window;
  window.resize(800, 600);
  bench::FirstPaint painted(window, [] {
    std::printf("startup_ms %.1f\n", bench::MillisecondsSinceLaunch());
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  window.show();
  const int status = application.exec();
  database.Close();
  return status;
}
