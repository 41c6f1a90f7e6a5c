#include "search/OfflineIndex.h"

#include <atomic>

#include "search/IndexFile.h"
#include "search/IndexSync.h"
#include "search/TermFinder.h"
#include "search/WordForms.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/OpenHandbookDatabase.h"
#include "text/Cp1251.h"
#include "text/Transliterator.h"

namespace search {
namespace {

// Returns false when a running program holds the handbook and keeps the index itself.
bool BringInStep(const std::filesystem::path& handbookFile, const std::filesystem::path& indexFolder) {
  store::Database handbook;
  try {
    handbook.Open(handbookFile.string());
  } catch (const store::DatabaseError& error) {
    if (store::HeldByAnotherProcess(error)) return false;
    throw OfflineIndex::Unavailable(store::OpenFailureText(handbookFile.string(), error));
  }
  try {
    Xapian::WritableDatabase index = OpenIndexForWriting(indexFolder);
    const WordForms forms;
    const std::atomic<bool> never{false};
    if (IndexSync(index, forms, never).Run(handbook) >= kCompactAfter) CompactIndex(index, indexFolder);
  } catch (const Xapian::DatabaseLockError&) {
    // Another process is writing it: it is as current as that process makes it.
  }
  return true;
}

}  // namespace

OfflineIndex::OfflineIndex(const std::filesystem::path& handbookFile, const std::filesystem::path& indexFolder,
                           std::unique_ptr<text::TTransliterator> transliterator)
    : transliterator_(std::move(transliterator)) {
  const bool inStep = BringInStep(handbookFile, indexFolder);
  try {
    index_ = Xapian::Database(indexFolder.string());
  } catch (const Xapian::Error&) {
    throw Unavailable(text::Utf8ToCp1251(
        inStep ? "Не удалось прочитать указатель для поиска в " + indexFolder.string() + "."
               : "Справочник открыт программой Корванд, а указатель для поиска ещё не готов. Подождите, пока "
                 "программа его построит, или закройте её, и повторите команду."));
  }
  inStep_ = IndexInStep(index_);
  finder_ = std::make_unique<TermFinder>(index_, transliterator_.get());
}

OfflineIndex::~OfflineIndex() = default;

}  // namespace search
