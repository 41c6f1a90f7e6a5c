// Program entry: the handbook's state first, then the splash and the main window; the message loop
// runs until the main window is closed, by the user or by a termination signal.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/LookupRequests.h"
#include "app/SearchProviders.h"
#include "app/QtMessageBoxes.h"
#include "app/QtTranslations.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/UpdateReportWindow.h"
#include "app/StartCheck.h"
#include "app/AboutWindow.h"
#include "app/TermLookup.h"
#include "app/TerminationWatch.h"
#include "cards/ArticleEditor.h"
#include "store/OpenHandbookDatabase.h"
#include "core/Handbook.h"
#include "platform/Folders.h"
#include "platform/HandbookFiles.h"
#include "platform/MessageBoxes.h"
#include "platform/RuntimeFolder.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/UserFolders.h"
#include "text/MessageSink.h"
#include "text/TextUtilities.h"

namespace {

core::Handbook* openHandbook = nullptr;

// Qt ends the process with exit() when the display goes away. Commit and detach before the
// database engine's own exit handlers run: they must not meet an open attachment.
void CloseDatabaseAtExit() {
  if (openHandbook) openHandbook->CloseDatabase();
}

// Qt aborts when it finds no display, so look before it does.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The splash, the main window and the windows created with it, until the main window closes.
int RunWindows(core::Handbook& handbook, const app::CommandLine& commandLine, app::TerminationWatch& termination,
               QCoreApplication& application, platform::SingleInstance& instance) {
  auto* splash = new app::SplashWindow;
  // The splash frees itself when it closes on the first tick; a program ended before that tick
  // (a signal, "Выход" within three seconds) frees it below.
  const QPointer<QWidget> splashLeft(splash);
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();

  int exitCode = 0;
  {
    app::MainWindow form1(handbook, splash);
    termination.Watch(form1);
    // After the first attach, so that this runs before the engine's own exit handlers.
    openHandbook = &handbook;
    std::atexit(CloseDatabaseAtExit);
    // The producer's editors ask for the editorial tools on the command line.
    if (commandLine.editorTools) form1.ShowEditorTools();
    app::AboutWindow form3;
    form1.SetAbout(&form3);
    cards::ArticleEditor form5(handbook);
    form1.SetEditor(&form5);
    app::UpdateReportWindow form2;
    form1.SetReport(&form2);
    // Later starts' requests, and this start's own once the window is up.
    app::LookupRequests lookups(handbook, form1);
    QObject::connect(&instance, &platform::SingleInstance::Received, &lookups, &app::LookupRequests::Receive);
    instance.Serve();
    const app::SearchProviders desktopSearch(handbook, lookups);
    if (commandLine.request.kind != app::LookupRequest::Kind::Raise)
      QTimer::singleShot(0, &lookups, [&lookups, &commandLine] { lookups.Carry(commandLine.request); });
    QObject::connect(&form1, &app::MainWindow::Closed, &application, &QCoreApplication::quit);
    if (commandLine.checkStart) app::ScheduleStartCheck(form1, form5, commandLine.checkAddHeadword, stdout);
    if (!termination.Requested()) {
      form1.show();
      exitCode = application.exec();
    }
  }
  delete splashLeft.data();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string programName = argc > 0 && argv[0] ? argv[0] : "korvand";
  const app::CommandLine commandLine = app::ParseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
  switch (commandLine.action) {
    case app::CommandLine::Action::Help:
      std::fputs(app::HelpText(programName).c_str(), stdout);
      return 0;
    case app::CommandLine::Action::Version:
      std::fputs(app::VersionText().c_str(), stdout);
      return 0;
    case app::CommandLine::Action::Mistake:
      std::fputs((commandLine.lookupMistake ? app::LookupUsage(programName)
                                            : app::MistakeText(programName, commandLine.mistake))
                     .c_str(),
                 stderr);
      return 2;
    case app::CommandLine::Action::Find:
    case app::CommandLine::Action::Show:
      // The handbook's path may hold Cyrillic letters: the database client converts it by the locale.
      std::setlocale(LC_ALL, "");
      return commandLine.action == app::CommandLine::Action::Find
                 ? app::RunFind(commandLine.lookupText, commandLine.limit, stdout, stderr)
                 : app::RunShow(commandLine.lookupText, stdout, stderr);
    case app::CommandLine::Action::SearchProvider:
      std::setlocale(LC_ALL, "");
      return app::RunSearchProvider(argc, argv);
    case app::CommandLine::Action::Run:
      break;
  }
  if (!HasDisplay()) {
    std::fputs("Корванду нужен экран: задайте DISPLAY или запустите его через xvfb-run.\n", stderr);
    return 1;
  }
  // Until the first attach has put the program's handlers back (core::Handbook::OpenDatabase):
  // blocked here, before anything starts a thread, so that no thread takes a signal meanwhile.
  platform::BlockTerminationSignals();
  // The user's folders are read once, here, and handed to the layers that keep files in them.
  const std::filesystem::path dataFolder = platform::UserDataFolder();
  const platform::HandbookFiles files = platform::SettleHandbookFiles(platform::ProgramFolder(), dataFolder);
  core::Handbook handbook(files.databaseFolder.string(), files.pageFolder.string());

  // A screen reader started after the program must still find it: the accessibility bridge is
  // always on (the person's own setting wins).
  if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  // No handler lets an error through to Qt (platform/Guarded.h): each shows it in the error box itself.
  QApplication application(argc, argv);
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/korvand/emblem.svg")));
  // Desktops match the windows to the installed desktop entry by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("ru.korvand_med.Handbook"));
  // A program already running on this handbook holds the engine's lock: it takes the request and
  // comes to the front, and this start ends. A check reports its own start, so it never hands over.
  platform::SingleInstance instance(
      platform::InstanceSocketPath(platform::RuntimeFolder(), files.databaseFolder / store::kHandbookFileName));
  if (!commandLine.checkStart &&
      instance.Claim(QByteArray::fromStdString(app::EncodeRequest(commandLine.request))) ==
          platform::SingleInstance::Role::HandedOver)
    return 0;
  app::InstallQtTranslations();
  app::QtMessageBoxes boxes;
  // A check has nobody to answer a box: its messages go to the standard error stream.
  if (!commandLine.checkStart) platform::InstallMessageBoxes(&boxes);
  text::SetMessageSink([](const std::string& message) { platform::Boxes().ShowMessage(message); });
  // Before the first box: a missing transliteration table is reported while the signals are
  // still blocked, and a signal must end the program there too.
  app::TerminationWatch termination;
  text::InitializeTextUtilities(dataFolder);
  const int exitCode = termination.Requested() ? 0 : RunWindows(handbook, commandLine, termination, application, instance);
  handbook.CloseDatabase();
  openHandbook = nullptr;
  text::FinalizeTextUtilities();
  text::SetMessageSink({});
  platform::InstallMessageBoxes(nullptr);
  return exitCode;
}
