/*
 * Runs index passes on a worker thread. Start launches Work, which opens the index and the
 * handbook and waits on wake_ until RequestSync raises requested_ above done_. It then runs a pass
 * and publishes done_ and passes_. Callers read through a Database of their own, opened lazily in
 * Finder and reopened whenever passes_ has moved. A Xapian error drops that reader. The counters
 * and failure text are shared under mutex_; Stop sets both stopping_ and the atomic stop_, so even
 * a pass in progress ends.
 */
#include "search/SearchIndex.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <exception>

#include <xapian.h>

#include "search/IndexDocument.h"
#include "search/IndexFile.h"
#include "search/IndexSync.h"
#include "search/SubstringTableSync.h"
#include "search/TermFinder.h"
#include "search/WordForms.h"
#include "store/Database.h"
#include "text/Transliterator.h"

namespace search {
namespace {

// Termination signals belong to the window's thread.
void KeepSignalsAway() {
  sigset_t signals;
  sigemptyset(&signals);
  // Blocked only in this thread, so the process delivers these signals to a thread that does not
  // block them.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

// `passes` is the worker pass this reader was opened or last reopened for.
struct SearchIndex::Reader {
  Xapian::Database index;
  std::uint64_t passes = 0;
  std::unique_ptr<TermFinder> finder;
};

SearchIndex::SearchIndex() = default;

SearchIndex::~SearchIndex() { Stop(); }

void SearchIndex::SetTransliterator(std::unique_ptr<text::TTransliterator> transliterator) {
  transliterator_ = std::move(transliterator);
}

void SearchIndex::Start(const std::string& databaseName, const std::filesystem::path& folder) {
  // Ends any earlier worker first. requested_ starts at 1, so the first pass runs without a
  // RequestSync.
  Stop();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = false;
    failure_.clear();
    requested_ = 1;
    done_ = 0;
  }
  stop_ = false;
  passes_ = 0;
  reader_.reset();
  folder_ = folder;
  thread_ = std::thread(&SearchIndex::Work, this, databaseName, folder);
}

void SearchIndex::Stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // stop_ cuts a running pass short through IndexSync's checks, while stopping_ wakes a worker
  // that is waiting for a request.
  stop_ = true;
  wake_.notify_all();
  thread_.join();
}

void SearchIndex::RequestSync() {
  {
    const std::lock_guard lock(mutex_);
    ++requested_;
  }
  wake_.notify_all();
}

std::string SearchIndex::Failure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}

bool SearchIndex::WaitInStep(int milliseconds) {
  std::unique_lock lock(mutex_);
  // Taken at the call: waits until a pass begun at or after it has ended, or a failure is
  // recorded. Gives false on timeout or failure.
  const std::uint64_t wanted = requested_;
  return passed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [&] { return done_ >= wanted || !failure_.empty(); }) &&
         failure_.empty();
}

void SearchIndex::Work(std::string databaseName, std::filesystem::path folder) {
  KeepSignalsAway();
  try {
    Xapian::WritableDatabase index = OpenIndexForWriting(folder);
    const WordForms forms;
    IndexSync sync(index, forms, stop_);
    SubstringTableSync substrings(SubstringTableFile(folder));
    sync.KeepInStep(&substrings);
    store::Database handbook;
    handbook.Open(databaseName);
    for (;;) {
      std::uint64_t wanted = 0;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || requested_ > done_; });
        if (stopping_) break;
        // Read under the lock, so a request arriving during the pass stays above done_ and brings
        // on another pass.
        wanted = requested_;
      }
      if (sync.Run(handbook) >= kCompactAfter) CompactIndex(index, folder);
      // A build leaves much freed memory behind; give it back. The allocator's own settings stay
      // glibc's: fixing its thresholds for the whole process bought nothing the memory goals need
      // (bench/README.md, "The allocator's thresholds").
      malloc_trim(0);
      // Raised before done_, so a caller woken by passed_ finds Finder ready to reopen.
      ++passes_;
      {
        const std::lock_guard lock(mutex_);
        done_ = wanted;
      }
      passed_.notify_all();
    }
  } catch (const IndexSync::Stopped&) {
  } catch (const Xapian::Error& error) {
    const std::lock_guard lock(mutex_);
    failure_ = error.get_description();
  } catch (const std::exception& error) {
    const std::lock_guard lock(mutex_);
    failure_ = error.what();
  }
  // Also reached after a stop or failure, so WaitInStep callers wake instead of waiting out their
  // timeout.
  passed_.notify_all();
}

TermFinder* SearchIndex::Finder() {
  const std::uint64_t passes = passes_.load();
  // Nothing can be read before the first finished pass.
  if (passes == 0) return nullptr;
  try {
    if (!reader_) {
      reader_ = std::make_unique<Reader>();
      reader_->index = Xapian::Database(folder_.string());
      reader_->finder = std::make_unique<TermFinder>(reader_->index, transliterator_.get());
    } else if (reader_->passes != passes) {
      reader_->index.reopen();
    }
    reader_->passes = passes;
    return reader_->finder.get();
  } catch (const Xapian::Error&) {
    reader_.reset();
    return nullptr;
  }
}

std::vector<SearchHit> SearchIndex::Find(std::string_view cp1251, std::size_t limit) {
  TermFinder* finder = Finder();
  if (!finder) return {};
  try {
    return finder->Find(cp1251, limit);
  } catch (const Xapian::Error&) {
    // A reader that fell behind the writer's revisions: open afresh next time.
    reader_.reset();
    return {};
  }
}

std::optional<SearchHit> SearchIndex::BestHit(std::string_view cp1251) {
  // Only the best hit is asked for.
  std::vector<SearchHit> hits = Find(cp1251, 1);
  if (hits.empty()) return std::nullopt;
  return std::move(hits.front());
}

std::optional<std::vector<SubstringHit>> SearchIndex::FindSubstring(std::string_view upperText) {
  if (passes_.load() == 0) return std::nullopt;
  {
    const std::lock_guard lock(mutex_);
    // Substring results are given only while the last request is done and nothing has failed;
    // otherwise the table may lag behind the handbook.
    if (done_ != requested_ || !failure_.empty() || stopping_) return std::nullopt;
  }
  try {
    // The table file is opened anew on each call.
    const std::optional<SubstringTable> table = SubstringTable::Open(SubstringTableFile(folder_));
    if (!table) return std::nullopt;
    return table->Find(upperText);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<HeadwordInitials> SearchIndex::Initials(std::int32_t section) {
  // Finder also makes sure reader_ exists for the walk below.
  if (!Finder()) return std::nullopt;
  const std::string prefix = InitialTermPrefix(section);
  HeadwordInitials initials;
  try {
    for (auto term = reader_->index.allterms_begin(prefix); term != reader_->index.allterms_end(prefix); ++term) {
      const std::string name = *term;
      const auto count = static_cast<int>(term.get_termfreq());
      // A term that is the prefix alone counts toward `empty`; any other counts under the byte
      // after the prefix. Each is weighted by its term frequency, the number of documents that
      // carry it.
      if (name.size() == prefix.size()) initials.empty += count;
      else initials.byFirstByte[static_cast<unsigned char>(name[prefix.size()])] += count;
    }
  } catch (const Xapian::Error&) {
    reader_.reset();
    return std::nullopt;
  }
  return initials;
}

}  // namespace search
