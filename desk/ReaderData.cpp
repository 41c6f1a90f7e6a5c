/*
 * Keeps the reader's history and favourites for one handbook in an SQLite file, with headwords
 * stored as UTF-8 and handed out as Windows-1251. Open checks the file; if it is not ours to
 * write, it loads a read-only copy into memory, and if it is damaged, it moves it aside and starts
 * afresh, with an in-memory database as the last resort. Notice tells the reader which of these
 * happened. Multi-statement changes run inside Write as one transaction, and each change that
 * succeeds calls Changed, which tells every subscriber.
 */
#include "desk/ReaderData.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "desk/SqliteFile.h"
#include "text/AnsiCase.h"
#include "text/Cp1251.h"
#include "text/Md5.h"

namespace desk {
namespace {

// history has no key constraint, so RecordShown itself keeps one row per key; favourites' primary
// key makes "insert or replace" overwrite an existing entry's headword.
constexpr std::string_view kSchema =
    "create table if not exists history (key integer not null, headword text not null, shown_at real not null);"
    "create table if not exists favourites (key integer primary key, headword text not null);";

// The next free name beside `file` for a damaged copy: file.damaged, file.damaged-2, ...
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  std::error_code error;
  for (int number = 1;; ++number) {
    std::filesystem::path candidate = file;
    // For a file "h.sqlite" the candidates are "h.sqlite.damaged", then "h.sqlite.damaged-2", and
    // so on.
    candidate += number == 1 ? ".damaged" : ".damaged-" + std::to_string(number);
    if (!std::filesystem::exists(candidate, error)) return candidate;
  }
}

// SQLite takes a file shorter than a page for an empty database and writes over it: such a file,
// or one without SQLite's header, is not opened at all.
void CheckHeader(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // A missing or empty file passes, so SQLite creates a fresh database in its place.
  if (error || size == 0) return;
  std::ifstream in(file, std::ios::binary);
  std::string header(16, '\0');
  in.read(header.data(), 16);
  // The compared string holds 16 bytes, the text and its trailing NUL; a short read leaves zeros
  // and fails the test too. Throwing SqliteError makes Open treat the file as damaged.
  if (size < 512 || header != std::string("SQLite format 3", 16)) throw SqliteError("not a database");
}

void CheckIntact(SqliteFile& sqlite) {
  {
    SqliteStatement check(sqlite, "pragma quick_check");
    if (!check.Step() || check.Text(0) != "ok") throw SqliteError("damaged: " + check.Text(0));
  }
  // An entry a card: a write must not wait for the disk each time. A crash may lose the last
  // entries, never the file.
  sqlite.Execute("pragma journal_mode = wal; pragma synchronous = normal");
  // The schema is applied after the check, so a valid file missing a table gains it; the two
  // probes below then throw if an existing table lacks a column.
  sqlite.Execute(kSchema);
  // Tables of another shape under these names are as good as damaged.
  SqliteStatement(sqlite, "select key, headword, shown_at from history limit 1").Run();
  SqliteStatement(sqlite, "select key, headword from favourites limit 1").Run();
}

// Whether this process may write `path` (its effective user counts, as for opening it).
bool MayWrite(const std::filesystem::path& path) { return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

// The file as an SQLite URI that reads it without writing anything beside it (no journal, no
// lock files), for a folder that cannot take them.
std::string ReadOnlyUri(const std::filesystem::path& file) {
  // Every byte but letters, digits and "/-._~" is percent-encoded: a space becomes "%20", a byte
  // 0xD0 becomes "%D0". With immutable=1, SQLite takes no locks on the file.
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (plain || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      uri += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri + "?mode=ro&immutable=1";
}

std::string Shown(const std::filesystem::path& path) { return text::Utf8ToCp1251(path.string()); }

}  // namespace

// Opens at once; each way out of Open leaves sqlite_ holding a database.
ReaderData::ReaderData(std::filesystem::path file) : file_(std::move(file)) { Open(); }

ReaderData::~ReaderData() = default;

void ReaderData::Open() {
  std::error_code ignored;
  // A failure here is ignored; it shows up when the file is opened below.
  std::filesystem::create_directories(file_.parent_path(), ignored);
  try {
    CheckHeader(file_);
    sqlite_ = std::make_unique<SqliteFile>(file_);
    CheckIntact(*sqlite_);
    return;
  } catch (const SqliteError&) {
    sqlite_.reset();
  }
  // Not damaged, only not ours to write: read, shown, and left as it is.
  const bool exists = std::filesystem::exists(file_, ignored);
  // An existing file that this process cannot write, or whose folder it cannot write, is read into
  // memory rather than moved. If even that read fails, it is handled as damaged below.
  if (exists && !(MayWrite(file_) && MayWrite(file_.parent_path())) && OpenReadOnlyCopy()) return;
  if (exists) {
    const std::filesystem::path aside = FreeAsideName(file_);
    std::error_code renamed;
    std::filesystem::rename(file_, aside, renamed);
    // If the rename fails, setAside_ stays empty, and the check below refuses to open over the
    // file still in place.
    if (!renamed) setAside_ = aside;
    // The journal of the damaged file goes with it, so that the new file does not take it up.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
      std::filesystem::path from = file_;
      from += companion;
      std::filesystem::path to = aside;
      to += companion;
      if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
    }
  }
  try {
    // An in-place file that could not be moved is never reused: the run falls back to memory,
    // kept_ turns false and Notice reports the file as not writable.
    if (setAside_.empty() && std::filesystem::exists(file_, ignored)) throw SqliteError("cannot set aside");
    sqlite_ = std::make_unique<SqliteFile>(file_);
    CheckIntact(*sqlite_);
  } catch (const SqliteError&) {
    // Nowhere to keep it: the run still has a history and favourites, in memory.
    sqlite_ = std::make_unique<SqliteFile>(":memory:");
    sqlite_->Execute(kSchema);
    kept_ = false;
  }
}

// Copies the stored tables into a fresh in-memory database. History is copied in rowid order, so
// History() keeps its newest-first order. sqlite_ is replaced only when every step succeeded; on
// failure it stays as it was.
bool ReaderData::OpenReadOnlyCopy() {
  try {
    auto memory = std::make_unique<SqliteFile>(":memory:");
    memory->Execute(kSchema);
    SqliteStatement(*memory, "attach database ? as stored").Bind(1, ReadOnlyUri(file_)).Run();
    memory->Execute(
        "insert into history (key, headword, shown_at) select key, headword, shown_at from stored.history order by "
        "rowid; insert into favourites (key, headword) select key, headword from stored.favourites; detach stored");
    sqlite_ = std::move(memory);
    kept_ = false;
    return true;
  } catch (const SqliteError&) {
    return false;
  }
}

// A file set aside is reported first; empty means the file is in use and written normally.
std::string ReaderData::Notice() const {
  if (!setAside_.empty())
    return text::Utf8ToCp1251("Файл истории и избранного был повреждён. Его копия сохранена как ") + Shown(setAside_) +
           text::Utf8ToCp1251("; начат новый файл.");
  if (!kept_)
    return text::Utf8ToCp1251("Файл истории и избранного ") + Shown(file_) +
           text::Utf8ToCp1251(" недоступен для записи: то, что вы измените в истории и избранном, не сохранится "
                              "после выхода из программы.");
  return {};
}

// work runs between begin and commit, so its statements land together or not at all. The
// rollback's own error is swallowed, e.g. when begin itself failed and no transaction is open.
bool ReaderData::Write(const std::function<void()>& work) {
  try {
    sqlite_->Execute("begin");
    work();
    sqlite_->Execute("commit");
    return true;
  } catch (const SqliteError&) {
    try {
      sqlite_->Execute("rollback");
    } catch (const SqliteError&) {
    }
    return false;
  }
}

// Deleting the key's old row before inserting moves it to the newest rowid, so a term shown again
// rises to the top of History instead of appearing twice.
void ReaderData::RecordShown(std::int32_t key, std::string_view headword, text::DateTime at) {
  const bool written = Write([&] {
    SqliteStatement(*sqlite_, "delete from history where key = ?").Bind(1, std::int64_t{key}).Run();
    SqliteStatement(*sqlite_, "insert into history (key, headword, shown_at) values (?, ?, ?)")
        .Bind(1, std::int64_t{key})
        .Bind(2, text::Cp1251ToUtf8(headword))
        .Bind(3, at)
        .Run();
    // Keeps only the kHistoryLength rows with the highest rowids, i.e. the newest.
    SqliteStatement(*sqlite_,
                    "delete from history where rowid not in (select rowid from history order by rowid desc limit ?)")
        .Bind(1, std::int64_t{kHistoryLength})
        .Run();
  });
  if (written) Changed();
}

// Newest first. A read error ends the list where it stands, possibly empty.
std::vector<HistoryEntry> ReaderData::History() const {
  std::vector<HistoryEntry> entries;
  try {
    SqliteStatement rows(*sqlite_, "select key, headword, shown_at from history order by rowid desc");
    while (rows.Step())
      entries.push_back({static_cast<std::int32_t>(rows.Integer(0)), text::Utf8ToCp1251(rows.Text(1)), rows.Real(2)});
  } catch (const SqliteError&) {
  }
  return entries;
}

// One statement, so no Write transaction is needed; listeners are told only if it succeeded.
void ReaderData::ClearHistory() {
  try {
    sqlite_->Execute("delete from history");
  } catch (const SqliteError&) {
    return;
  }
  Changed();
}

// A failed read counts as "not a favourite".
bool ReaderData::IsFavourite(std::int32_t key) const {
  try {
    SqliteStatement row(*sqlite_, "select 1 from favourites where key = ?");
    return row.Bind(1, std::int64_t{key}).Step();
  } catch (const SqliteError&) {
    return false;
  }
}

// Turning on an existing favourite rewrites its headword; turning off an absent one still succeeds
// and still notifies.
void ReaderData::SetFavourite(std::int32_t key, std::string_view headword, bool on) {
  try {
    if (on)
      SqliteStatement(*sqlite_, "insert or replace into favourites (key, headword) values (?, ?)")
          .Bind(1, std::int64_t{key})
          .Bind(2, text::Cp1251ToUtf8(headword))
          .Run();
    else
      SqliteStatement(*sqlite_, "delete from favourites where key = ?").Bind(1, std::int64_t{key}).Run();
  } catch (const SqliteError&) {
    return;
  }
  Changed();
}

bool ReaderData::AddFavourites(const std::vector<Favourite>& favourites) {
  // An empty list writes nothing, notifies no one and counts as success.
  if (favourites.empty()) return true;
  const bool written = Write([&] {
    // One prepared statement is rebound for each favourite, all inside a single transaction.
    SqliteStatement insert(*sqlite_, "insert or replace into favourites (key, headword) values (?, ?)");
    for (const Favourite& favourite : favourites) {
      insert.Bind(1, std::int64_t{favourite.key}).Bind(2, text::Cp1251ToUtf8(favourite.headword)).Run();
    }
  });
  if (written) Changed();
  return written;
}

std::vector<Favourite> ReaderData::Favourites() const {
  std::vector<Favourite> favourites;
  try {
    SqliteStatement rows(*sqlite_, "select key, headword from favourites");
    while (rows.Step())
      favourites.push_back({static_cast<std::int32_t>(rows.Integer(0)), text::Utf8ToCp1251(rows.Text(1))});
  } catch (const SqliteError&) {
  }
  // Stable, so entries whose headwords compare equal keep the order the query gave.
  std::stable_sort(favourites.begin(), favourites.end(),
                   [](const Favourite& a, const Favourite& b) { return HeadwordBefore(a.headword, b.headword); });
  return favourites;
}

void ReaderData::Rename(const std::map<std::int32_t, std::string>& headwords) {
  bool renamed = false;
  const bool written = Write([&] {
    for (const char* table : {"history", "favourites"}) {
      // Updates are gathered first and run only after the reading statement has finished stepping
      // through the table. Keys missing from `headwords` are left as stored.
      SqliteStatement rows(*sqlite_, std::string("select distinct key, headword from ") + table);
      std::vector<std::pair<std::int32_t, std::string>> stale;
      while (rows.Step()) {
        const auto key = static_cast<std::int32_t>(rows.Integer(0));
        const auto present = headwords.find(key);
        // Compared in UTF-8, the form stored in the table.
        if (present != headwords.end() && text::Cp1251ToUtf8(present->second) != rows.Text(1))
          stale.emplace_back(key, text::Cp1251ToUtf8(present->second));
      }
      for (const auto& [key, headword] : stale)
        SqliteStatement(*sqlite_, std::string("update ") + table + " set headword = ? where key = ?")
            .Bind(1, headword)
            .Bind(2, std::int64_t{key})
            .Run();
      renamed = renamed || !stale.empty();
    }
  });
  // Listeners hear nothing when nothing differed or the transaction failed.
  if (written && renamed) Changed();
}

int ReaderData::Subscribe(std::function<void()> listener) {
  listeners_.emplace(nextSubscription_, std::move(listener));
  // The returned number is what Unsubscribe takes; numbers only grow, so they are not reused.
  return nextSubscription_++;
}

void ReaderData::Unsubscribe(int subscription) { listeners_.erase(subscription); }

// A listener may unsubscribe while it is told.
void ReaderData::Changed() {
  // The loop runs over a copy, so erasing from listeners_ does not disturb it; a listener removed
  // by an earlier one in the same round is still called this time.
  const auto listeners = listeners_;
  for (const auto& [subscription, listener] : listeners) listener();
}

std::filesystem::path ReaderDataFile(const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& handbookFile) {
  std::error_code ignored;
  // Canonical form makes different spellings of one handbook's path share one data file. When
  // weakly_canonical fails and returns empty, the plain absolute path is used.
  std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(handbookFile), ignored);
  if (full.empty()) full = std::filesystem::absolute(handbookFile);
  const std::string digest = text::Md5ToHex(text::Md5OfText(full.string()));
  // For dataFolder "/data" this gives "/data/reader/handbook-" plus the first 16 hex digits of the
  // MD5 plus ".sqlite".
  return dataFolder / "reader" / ("handbook-" + digest.substr(0, 16) + ".sqlite");
}

bool HeadwordBefore(std::string_view left, std::string_view right) {
  const std::string leftUpper = text::AnsiUpperCase(left);
  const std::string rightUpper = text::AnsiUpperCase(right);
  const auto order = [](unsigned char a, unsigned char b) {
    // Ё between Е and Ж, as the alphabet has it.
    const auto rank = [](unsigned char c) { return c == 0xA8 ? 0xC5 * 2 + 1 : c * 2; };
    return rank(a) < rank(b);
  };
  // Letters are compared as unsigned bytes, so Cyrillic sorts after ASCII.
  if (leftUpper != rightUpper)
    return std::lexicographical_compare(leftUpper.begin(), leftUpper.end(), rightUpper.begin(), rightUpper.end(), order);
  // Headwords equal apart from letter case fall back to comparing their raw bytes, so the order
  // stays total: "Кот" and "кот" always come out the same way.
  return left < right;
}

}  // namespace desk
