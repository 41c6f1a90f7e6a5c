#include "core/Handbook.h"

#include <filesystem>
#include <memory>

#include "platform/TerminationSignals.h"
#include "search/IndexLocation.h"
#include "store/LocalKeyRange.h"
#include "store/OpenHandbookDatabase.h"
#include "store/Statements.h"
#include "text/TextUtilities.h"
#include "text/Transliterator.h"

namespace core {

Handbook::Handbook(std::string programFolder) : Handbook(programFolder, programFolder) {}

Handbook::Handbook(std::string databaseFolder, std::string pageFolder)
    : databaseFolder_(std::move(databaseFolder)), pageFolder_(std::move(pageFolder)) {
  IBUpdateSQL1.SetModifySQL(std::string(store::statements::ModifyTerm));
  IBUpdateSQL1.SetInsertSQL(std::string(store::statements::InsertTermRow));
  IBUpdateSQL1.SetDeleteSQL(std::string(store::statements::DeleteTerm));
  IBQuery2.SetUpdateObject(&IBUpdateSQL1);
}

Handbook::~Handbook() {
  SearchIndex.Stop();
  IBDatabase1.SetCommitObserver({});
}

void Handbook::OpenDatabase() {
  // The client library takes SIGINT and SIGTERM on its first attach, successful or not, and would
  // shut the attachment down underneath the program; the program ends on them itself.
  const platform::TerminationSignalsHeld held;
  store::OpenHandbookDatabase(IBDatabase1, databaseFolder_);
  store::KeepLocalKeysApart(IBDatabase1);
}

void Handbook::CloseDatabase() {
  // The index's attachment goes first: nothing may stay attached when the engine shuts down.
  SearchIndex.Stop();
  IBDatabase1.Close();
}

std::string Handbook::DatabaseFile() const { return databaseFolder_ + store::kHandbookFileName; }

void Handbook::StartSearchIndex() {
  // The index's own table: the global one keeps scratch state for the window's thread.
  auto transliterator = std::make_unique<text::TTransliterator>();
  const std::filesystem::path table = text::DataFolder() / "Translit.tlt";
  std::error_code error;
  if (std::filesystem::is_regular_file(table, error)) transliterator->LoadFromFile(table);
  SearchIndex.SetTransliterator(std::move(transliterator));
  SearchIndex.Start(IBDatabase1.DatabaseName(), search::IndexFolderFor(DatabaseFile()));
  IBDatabase1.SetCommitObserver([this] { SearchIndex.RequestSync(); });
}

}  // namespace core
