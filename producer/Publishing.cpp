/*
 * Stamps rows of the producer's database as published. It does this by importing a whole handbook
 * database, or a data script turned into one, or by stamping rows that are unpublished or named by
 * key. Each entry point runs its work through InOneTransaction. That goes through CommitOrRollBack
 * and, when anything was counted, appends a PUBLICATIONS row that describes it. Terms keyed at or
 * above kFirstReaderKey are never stamped: imports skip and count them, and PublishKeys refuses
 * them.
 */
#include "producer/Publishing.h"

#include <stdexcept>
#include <string>
#include <unistd.h>

#include "producer/CommitOrRollBack.h"
#include "producer/HandbookScripts.h"
#include "producer/ProducerDatabase.h"
#include "producer/PublishedHandbook.h"
#include "producer/TimestampText.h"
#include "store/CreateHandbookDatabase.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"

namespace producer {
namespace {

// `what` names the action, and the recorded text adds the counts, e.g. "unpublished rows: 2
// categories, 5 terms". Nothing is recorded when both counts are 0, so the latest publication
// number stays as it was. Skipped terms do not count toward the condition.
template <class Work>
PublishedCount InOneTransaction(store::Database& database, std::string_view what, text::DateTime now, Work work) {
  return CommitOrRollBack(database, [&] {
    const PublishedCount count = work();
    if (count.categories + count.terms > 0) {
      RecordPublication(database,
                        std::string(what) + ": " + std::to_string(count.categories) + " categories, " +
                            std::to_string(count.terms) + " terms",
                        now);
    }
    return count;
  });
}

// `sql` must name its single result column N.
int Count(store::Database& database, const std::string& sql, const store::ParameterValues& values) {
  store::Query query(database);
  query.SetSQL(sql);
  query.Open(values);
  return query.FieldByName("N").AsInteger();
}

// A scratch folder of its own, gone afterwards.
class ScratchFolder {
 public:
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the string's own
  // buffer is written and then kept as the path.
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvand-producer-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    // Removal errors are swallowed, since a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

PublishedCount ImportHandbook(store::Database& database, const std::filesystem::path& handbookFile, text::DateTime now) {
  // The source handbook is opened before the transaction's work starts and is only read from.
  store::Database source;
  source.Open(handbookFile.string());
  store::Query rows(source);
  return InOneTransaction(database, "import of " + handbookFile.filename().string(), now, [&] {
    PublishedCount count;
    // Every row of one import gets the same stamp.
    const std::string published = TimestampText(now);
    store::SqlExecutor write(database);
    rows.SetSQL("select SECTION_UID, SECTION_NAME from SECTIONS");
    rows.Open();
    // update or insert matching the key overwrites existing rows and adds new ones. Importing the
    // same handbook twice therefore leaves one row per key, stamped again.
    write.SetSQL(
        "update or insert into SECTIONS (SECTION_UID, SECTION_NAME, PUBLISHED_AT) values (?, ?, ?) "
        "matching (SECTION_UID)");
    for (rows.First(); !rows.Eof(); rows.Next()) {
      write.ExecQuery({rows.FieldByName("SECTION_UID").AsString(), rows.FieldByName("SECTION_NAME").AsString(),
                       published});
      ++count.categories;
    }
    rows.SetSQL("select EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID from EUPHEMIZMS");
    rows.Open();
    write.SetSQL(
        "update or insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, PUBLISHED_AT) "
        "values (?, ?, ?, ?, ?, ?) matching (EUPH_UID)");
    for (rows.First(); !rows.Eof(); rows.Next()) {
      // Keys at or above kFirstReaderKey are counted as skipped and not written.
      if (rows.FieldByName("EUPH_UID").AsInteger() >= kFirstReaderKey) {
        ++count.skipped;
        continue;
      }
      write.ExecQuery({rows.FieldByName("EUPH_UID").AsString(), rows.FieldByName("EUPHEMIZM").AsString(),
                       rows.FieldByName("ETIOLOGY").AsString(), rows.FieldByName("DESCRIPTION").AsString(),
                       rows.FieldByName("SECTION_UID").AsString(), published});
      ++count.terms;
    }
    return count;
  });
}

PublishedCount ImportDataScript(store::Database& database, std::string_view scriptUtf8, text::DateTime now) {
  const ScratchFolder scratch;
  const std::filesystem::path handbook = scratch.Path() / "IMPORT.GDB";
  // The scratch database gets the handbook schema first, then the caller's script as its data.
  store::CreateHandbookDatabaseFromText(handbook, std::string(HandbookSchemaScript()), {std::string(scriptUtf8)});
  // The scratch folder is removed only when this function returns, after ImportHandbook has
  // finished with the file.
  return ImportHandbook(database, handbook, now);
}

PublishedCount PublishUnpublished(store::Database& database, text::DateTime now) {
  return InOneTransaction(database, "unpublished rows", now, [&] {
    PublishedCount count;
    const std::string below = std::to_string(kFirstReaderKey);
    // Counted before the updates below and in the same transaction, so the counts are of exactly
    // the rows those updates stamp.
    count.categories = Count(database, "select count(*) as N from SECTIONS where PUBLISHED_AT is null", {});
    count.terms =
        Count(database, "select count(*) as N from EUPHEMIZMS where PUBLISHED_AT is null and EUPH_UID < ?", {below});
    store::SqlExecutor write(database);
    // Categories have no key bound, so every unstamped one is stamped.
    write.SetSQL("update SECTIONS set PUBLISHED_AT = ? where PUBLISHED_AT is null");
    write.ExecQuery({TimestampText(now)});
    write.SetSQL("update EUPHEMIZMS set PUBLISHED_AT = ? where PUBLISHED_AT is null and EUPH_UID < ?");
    write.ExecQuery({TimestampText(now), below});
    return count;
  });
}

PublishedCount PublishKeys(store::Database& database, const std::vector<int>& categories, const std::vector<int>& terms,
                           text::DateTime now) {
  // Keys already stamped are stamped again with `now`. A key given twice is updated and counted
  // twice.
  return InOneTransaction(database, "named rows", now, [&] {
    PublishedCount count;
    store::SqlExecutor write(database);
    write.SetSQL("update SECTIONS set PUBLISHED_AT = ? where SECTION_UID = ?");
    for (int key : categories) {
      // A key with no row throws. That ends the work before a publication is recorded, but keys
      // earlier in the list have already been updated by then.
      if (Count(database, "select count(*) as N from SECTIONS where SECTION_UID = ?", {std::to_string(key)}) == 0)
        throw std::invalid_argument("there is no category " + std::to_string(key));
      write.ExecQuery({TimestampText(now), std::to_string(key)});
      ++count.categories;
    }
    write.SetSQL("update EUPHEMIZMS set PUBLISHED_AT = ? where EUPH_UID = ?");
    for (int key : terms) {
      // Keys at or above kFirstReaderKey are refused as if absent.
      if (key >= kFirstReaderKey ||
          Count(database, "select count(*) as N from EUPHEMIZMS where EUPH_UID = ?", {std::to_string(key)}) == 0)
        throw std::invalid_argument("there is no term " + std::to_string(key));
      write.ExecQuery({TimestampText(now), std::to_string(key)});
      ++count.terms;
    }
    return count;
  });
}

}  // namespace producer
