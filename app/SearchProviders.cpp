/*
 * Answers the desktop's search on the session bus in two ways, and both turn index hits into
 * desktop hits through DesktopHits. Inside the running program, SearchProviders builds a
 * DesktopSearch whose answers query the handbook's index and pass a chosen term id, or the typed
 * text, on to LookupRequests. RunSearchProvider instead runs a windowless core application that
 * reads the index folder by itself and starts the program file detached with the chosen term or
 * text. That process lives until it has gone unasked for kSearchProviderIdleMs or loses the bus
 * name.
 */
#include "app/SearchProviders.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include "app/LookupRequest.h"
#include "app/LookupRequests.h"
#include "core/Handbook.h"
#include "platform/Folders.h"
#include "platform/HandbookFiles.h"
#include "platform/QtText.h"
#include "platform/UserFolders.h"
#include "search/IndexLocation.h"
#include "search/IndexReader.h"
#include "store/OpenHandbookDatabase.h"
#include "text/TextUtilities.h"
#include "text/Transliterator.h"

namespace app {

// Keeps the hits' order and count; each id is TermId of the hit's key and section, the text that
// the term answer later receives back.
std::vector<platform::DesktopHit> DesktopHits(const std::vector<search::SearchHit>& hits) {
  std::vector<platform::DesktopHit> shown;
  for (const search::SearchHit& hit : hits)
    shown.push_back({QString::fromStdString(TermId(hit.key, hit.section)), platform::ToQString(hit.headword),
                     platform::ToQString(hit.category)});
  return shown;
}

// The answers hold references to handbook and requests, so both must outlive this object; in order
// they search, open a chosen term by its id, and show the typed text in the program.
SearchProviders::SearchProviders(core::Handbook& handbook, LookupRequests& requests) {
  search_ = std::make_unique<platform::DesktopSearch>(platform::DesktopSearch::Answers{
      [&handbook](const QString& text) {
        return DesktopHits(handbook.FindInIndex(platform::FromQString(text), platform::DesktopSearch::kMostHits));
      },
      [&requests](const QString& id) { requests.Carry({LookupRequest::Kind::Term, id.toStdString()}); },
      [&requests](const QString& text) { requests.Carry({LookupRequest::Kind::Show, LookupText(text.toStdString())}); }});
  // Without a session bus the program runs as it always did.
  search_->Register(false);
}

SearchProviders::~SearchProviders() = default;

// Order matters: the handbook files are settled first because the index folder is derived from
// their database folder. The transliteration table is loaded only when it is a regular file, and
// the check reports failure through error rather than throwing.
int RunSearchProvider(int& argc, char** argv) {
  QCoreApplication application(argc, argv);
  const platform::HandbookFiles files = platform::SettleHandbookFiles(platform::ProgramFolder(), platform::UserDataFolder());
  auto transliterator = std::make_unique<text::TTransliterator>();
  const std::filesystem::path table = platform::UserDataFolder() / "Translit.tlt";
  std::error_code error;
  if (std::filesystem::is_regular_file(table, error)) transliterator->LoadFromFile(table);
  search::IndexReader index(search::IndexFolderFor(platform::SearchIndexesFolder(), files.databaseFolder / store::kHandbookFileName),
                            std::move(transliterator));
  // A chosen hit goes to the program, which hands it to a running one or starts.
  const auto startProgram = [](const QStringList& arguments) {
    // Detached, so the started program outlives this short-lived process: it gets --open-term and
    // the id for a chosen hit, or the text alone.
    QProcess::startDetached(QString::fromStdString(platform::ProgramFile().string()), arguments);
  };
  platform::DesktopSearch search(platform::DesktopSearch::Answers{
      [&index](const QString& text) {
        return DesktopHits(index.Find(platform::FromQString(text), platform::DesktopSearch::kMostHits));
      },
      [&startProgram](const QString& id) { startProgram({QStringLiteral("--open-term"), id}); },
      [&startProgram](const QString& text) { startProgram({text}); }});
  // Exit status 1 when the bus name cannot be registered.
  if (!search.Register(true)) return 1;
  // Single-shot: each Asked signal restarts it, so the process quits 120000 ms, two minutes, after
  // the last question; NameLost quits at once.
  QTimer idle;
  idle.setSingleShot(true);
  idle.setInterval(kSearchProviderIdleMs);
  QObject::connect(&idle, &QTimer::timeout, &application, &QCoreApplication::quit);
  QObject::connect(&search, &platform::DesktopSearch::Asked, &idle, qOverload<>(&QTimer::start));
  QObject::connect(&search, &platform::DesktopSearch::NameLost, &application, &QCoreApplication::quit);
  idle.start();
  return application.exec();
}

}  // namespace app
