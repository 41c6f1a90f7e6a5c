#include "search/OfflineIndex.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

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

// Whether a finished index can be read there now.
bool ReadableInStep(const std::filesystem::path& indexFolder) {
  try {
    return IndexInStep(Xapian::Database(indexFolder.string()));
  } catch (const Xapian::Error&) {
    return false;
  }
}

// Whether a process holds the index's write lock, found without taking it: taking it, even for a
// moment, could make that process's own opening fail.
bool SomeoneWrites(const std::filesystem::path& indexFolder) {
  const int lockFile = ::open((indexFolder / "flintlock").c_str(), O_RDONLY | O_CLOEXEC);
  if (lockFile < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool held = ::fcntl(lockFile, F_OFD_GETLK, &probe) == 0 ? probe.l_type != F_UNLCK
                                                                 : ::fcntl(lockFile, F_GETLK, &probe) == 0 &&
                                                                       probe.l_type != F_UNLCK;
  ::close(lockFile);
  return held;
}

[[noreturn]] void ThrowNoIndex(const std::filesystem::path& indexFolder) {
  throw OfflineIndex::NoIndex(text::Utf8ToCp1251("Указатель для поиска нельзя создать в " + indexFolder.string() + "."));
}

void Build(store::Database& handbook, const std::filesystem::path& indexFolder) {
  try {
    Xapian::WritableDatabase index = OpenIndexForWriting(indexFolder);
    const WordForms forms;
    const std::atomic<bool> never{false};
    if (IndexSync(index, forms, never).Run(handbook) >= kCompactAfter) CompactIndex(index, indexFolder);
  } catch (const Xapian::DatabaseLockError&) {
    // Another process is writing it: it is as current as that process makes it.
  } catch (const Xapian::Error&) {
    ThrowNoIndex(indexFolder);
  } catch (const std::filesystem::filesystem_error&) {
    ThrowNoIndex(indexFolder);
  }
}

// Returns false when another process holds the handbook and keeps the index itself: read it as it
// is once it is in step, or when that process builds nothing, or after the longest wait.
bool BringInStep(const std::filesystem::path& handbookFile, const std::filesystem::path& indexFolder) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point lastBuilding = start;
  for (;;) {
    store::Database handbook;
    try {
      handbook.Open(handbookFile.string());
    } catch (const store::DatabaseError& error) {
      if (!store::HeldByAnotherProcess(error)) throw OfflineIndex::Unavailable(store::OpenFailureText(handbookFile.string(), error));
      const Clock::time_point now = Clock::now();
      if (SomeoneWrites(indexFolder)) lastBuilding = now;
      if (ReadableInStep(indexFolder) || now - start >= OfflineIndex::kMostWait ||
          now - lastBuilding >= OfflineIndex::kNobodyBuildingWait)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    Build(handbook, indexFolder);
    return true;
  }
}

}  // namespace

OfflineIndex::OfflineIndex(const std::filesystem::path& handbookFile, const std::filesystem::path& indexFolder,
                           std::unique_ptr<text::TTransliterator> transliterator)
    : transliterator_(std::move(transliterator)) {
  const bool inStep = BringInStep(handbookFile, indexFolder);
  try {
    index_ = Xapian::Database(indexFolder.string());
  } catch (const Xapian::Error&) {
    if (inStep) ThrowNoIndex(indexFolder);
    throw Unavailable(text::Utf8ToCp1251(
        "Справочник открыт программой Корванд, а указатель для поиска ещё не готов. Подождите, пока "
        "программа его построит, или закройте её, и повторите команду."));
  }
  inStep_ = IndexInStep(index_);
  finder_ = std::make_unique<TermFinder>(index_, transliterator_.get());
}

OfflineIndex::~OfflineIndex() = default;

}  // namespace search
