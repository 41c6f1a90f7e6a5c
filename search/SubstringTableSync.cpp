/*
 * Brings the substring table in step by comparing the key and record version of each term held in
 * the old table with those in `current`, and returns without writing when they agree. The
 * collation rules are read from the handbook on the first Run and kept for later runs, and an old
 * table written under other rules is ignored. With no usable old table, or more than kLookUpAtMost
 * changed terms, every term is read page by page in key order. Otherwise only the changed terms
 * are read, one by one, and merged with the old rows in key order. Either way a
 * SubstringTableWriter writes the whole table anew.
 */
#include "search/SubstringTableSync.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>

#include "search/SubstringTable.h"
#include "store/Database.h"
#include "store/Query.h"

namespace search {
namespace {

constexpr const char* kColumns =
    "select EUPH_UID, SECTION_UID, EUPHEMIZM, ETIOLOGY, cast(RDB$RECORD_VERSION as varchar(20)) as RV "
    "from EUPHEMIZMS ";
constexpr const char* kPage = "where EUPH_UID > ? order by EUPH_UID rows 10000";
constexpr const char* kOne = "where EUPH_UID = ?";
constexpr const char* kBeforeFirstKey = "-2147483648";
// Past this many changed terms the whole handbook is read page by page.
constexpr std::size_t kLookUpAtMost = 200;

// A row read from the handbook, its texts kept.
struct ReadRow {
  SubstringRow row;
  std::string upperHeadword;
  std::string upperOrigin;
  std::string headword;

  // The views are set from the strings on each call, not once when the row is read. A ReadRow is
  // returned by value and moved into the map, and moving a short string can move its bytes, which
  // would leave earlier views pointing elsewhere.
  const SubstringRow& Row() {
    row.upperHeadword = upperHeadword;
    row.upperOrigin = upperOrigin;
    row.headword = headword;
    return row;
  }
};

std::string Upper(std::string_view text, const store::CollationRules& rules) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(rules.upper[static_cast<unsigned char>(c)]);
  return upper;
}

ReadRow RowOf(const store::Query& query, const store::CollationRules& rules) {
  ReadRow read;
  read.row.key = query.FieldByName("EUPH_UID").AsInteger();
  read.row.section = query.FieldByName("SECTION_UID").AsInteger();
  const std::string_view version = query.FieldByName("RV").AsView();
  // If the version fails to parse, the row's version stays 0.
  std::from_chars(version.data(), version.data() + version.size(), read.row.version);
  read.row.headwordNull = query.FieldByName("EUPHEMIZM").IsNull();
  read.row.originNull = query.FieldByName("ETIOLOGY").IsNull();
  read.headword = std::string(query.FieldByName("EUPHEMIZM").AsView());
  read.upperHeadword = Upper(read.headword, rules);
  read.upperOrigin = Upper(query.FieldByName("ETIOLOGY").AsView(), rules);
  return read;
}

}  // namespace

SubstringTableSync::SubstringTableSync(std::filesystem::path file) : file_(std::move(file)) {}

void SubstringTableSync::Run(store::Database& handbook, const std::vector<KeyVersion>& current) {
  if (!rules_) rules_ = store::ReadCollationRules(handbook);
  std::optional<SubstringTable> old = SubstringTable::Open(file_);
  // Written under other rules (another engine): everything anew.
  if (old && (old->Rules().upper != rules_->upper || old->Rules().primary != rules_->primary ||
              old->Rules().tertiary != rules_->tertiary))
    old.reset();

  std::vector<KeyVersion> held;
  if (old) {
    held.reserve(old->Count());
    // Rows come in key order, so `held` is sorted and the binary search on pairs below works.
    // `current` must be sorted the same way.
    old->ForEach([&](const SubstringRow& row) { held.emplace_back(row.key, row.version); });
  }
  std::vector<std::int32_t> changedKeys;
  for (const KeyVersion& each : current)
    if (!std::binary_search(held.begin(), held.end(), each)) changedKeys.push_back(each.first);
  // Every current pair is held, and there are as many held as current: nothing was added, changed
  // or removed, so the file is left as it is.
  if (changedKeys.empty() && held.size() == current.size()) return;

  store::Query rows(handbook);
  SubstringTableWriter writer(file_, *rules_);
  if (!old || changedKeys.size() > kLookUpAtMost) {
    rows.SetSQL(std::string(kColumns) + kPage);
    // Paging by key: each page asks for keys after the last one read, starting below the smallest
    // 32-bit key. An empty page ends the loop.
    std::string after = kBeforeFirstKey;
    for (;;) {
      rows.Open({after});
      if (rows.RecordCount() == 0) break;
      for (rows.First(); !rows.Eof(); rows.Next()) {
        ReadRow read = RowOf(rows, *rules_);
        writer.Add(read.Row());
        after = std::to_string(read.row.key);
      }
      rows.Close();
    }
    writer.Finish();
    return;
  }
  // Few changed: those read again, the rest copied from the old table, in the order of the keys.
  std::map<std::int32_t, ReadRow> fresh;
  rows.SetSQL(std::string(kColumns) + kOne);
  for (const std::int32_t key : changedKeys) {
    rows.Open({std::to_string(key)});
    // A changed key no longer in the handbook yields no row, so it is left out of the new table.
    if (rows.RecordCount() == 1) fresh.emplace(key, RowOf(rows, *rules_));
    rows.Close();
  }
  auto next = fresh.begin();
  old->ForEach([&](const SubstringRow& row) {
    // Fresh rows with keys below the old row's key are new terms. They are written first, keeping
    // the key order the writer needs.
    for (; next != fresh.end() && next->first < row.key; ++next) writer.Add(next->second.Row());
    if (next != fresh.end() && next->first == row.key) {
      writer.Add((next++)->second.Row());
      return;
    }
    // Gone from the handbook: dropped.
    if (std::binary_search(current.begin(), current.end(), KeyVersion{row.key, row.version})) writer.Add(row);
  });
  // Fresh rows whose keys lie past the old table's last key.
  for (; next != fresh.end(); ++next) writer.Add(next->second.Row());
  writer.Finish();
}

}  // namespace search
