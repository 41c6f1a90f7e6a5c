/*
 * Merges two key-sorted lists of (key, record version): one read from the handbook, one from the
 * index's version slot. The merge yields the terms to index again and the documents to drop. Run
 * clears the in-step mark whenever anything changed. It then copies section names, drops, indexes,
 * updates the substring table and ends the handbook's transaction. Last, it sets the mark and
 * commits, so a pass cut short leaves the mark unset. Commits also happen every kCommitEvery
 * documents written.
 */
#include "search/IndexSync.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "search/IndexDocument.h"
#include "search/IndexFile.h"
#include "search/SubstringTableSync.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Records.h"

namespace search {
namespace {

// Keyset paging: each page starts after the last key of the one before, which needs EUPH_UID
// order; the record version comes as text and is parsed back.
constexpr const char* kVersionsPage =
    "select EUPH_UID, cast(RDB$RECORD_VERSION as varchar(20)) as RV from EUPHEMIZMS "
    "where EUPH_UID > ? order by EUPH_UID rows 10000";
constexpr const char* kTermsPage =
    "select EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, CHANGED, "
    "cast(RDB$RECORD_VERSION as varchar(20)) as RV from EUPHEMIZMS where EUPH_UID > ? order by EUPH_UID rows 500";
constexpr const char* kOneTerm =
    "select EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, CHANGED, "
    "cast(RDB$RECORD_VERSION as varchar(20)) as RV from EUPHEMIZMS where EUPH_UID = ?";
constexpr const char* kSections = "select SECTION_UID, SECTION_NAME from SECTIONS";
// Below every key: EUPH_UID is a 32-bit integer.
constexpr const char* kBeforeFirstKey = "-2147483648";
// Past this many changed terms, reading them page by page beats looking each up.
constexpr std::size_t kLookUpAtMost = 200;
// Written out every so many documents, so that a first build's memory stays small.
constexpr std::size_t kCommitEvery = 2000;

// from_chars leaves `value` untouched on failure, so text that is not a number reads as 0.
std::int64_t ParseInteger(std::string_view digits) {
  std::int64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace

IndexSync::IndexSync(Xapian::WritableDatabase& index, const WordForms& forms, const std::atomic<bool>& stop)
    : index_(index), forms_(forms), stop_(stop) {}

void IndexSync::ThrowIfStopped() const {
  if (stop_) throw Stopped{};
}

std::size_t IndexSync::Run(store::Database& handbook) {
  // Read anew each pass rather than kept: at a million terms the list is 16 MiB.
  const std::vector<KeyVersion> indexed = IndexVersions();
  std::vector<KeyVersion> current = ReadHandbookVersions(handbook);
  std::vector<std::int32_t> changed;
  // Vanished terms, and the old documents of changed ones (their spelling words go with them).
  std::vector<std::int32_t> dropped;
  // Counts changed terms, which sit in both lists, so that each is counted once in the result. For
  // example, 3 new, 2 changed and 1 vanished give changed 5, dropped 3, stale 2, result 5 + 3 - 2
  // = 6.
  std::size_t stale = 0;
  auto known = indexed.begin();
  // Both lists are in key order. Any index key below the current handbook key is no longer in the
  // handbook.
  for (const KeyVersion& row : current) {
    while (known != indexed.end() && known->first < row.first) dropped.push_back((known++)->first);
    if (known != indexed.end() && known->first == row.first) {
      if (known->second != row.second) {
        changed.push_back(row.first);
        dropped.push_back(row.first);
        ++stale;
      }
      ++known;
    } else {
      changed.push_back(row.first);
    }
  }
  // Index keys past the last handbook key have vanished too.
  for (; known != indexed.end(); ++known) dropped.push_back(known->first);

  // Until the pass ends, a reader of what it has written so far learns that terms may be missing.
  if (!changed.empty() || !dropped.empty()) MarkIndexInStep(index_, false);
  CopySections(handbook);
  // Drop deletes the document under a key, so it must run before Index. Otherwise a changed term's
  // new document would be deleted, and its old spelling words would never be removed.
  for (const std::int32_t key : dropped) Drop(key);
  Index(handbook, changed);
  if (substrings_) substrings_->Run(handbook, current);
  // Ended only after every read of the pass, the substring table's included.
  if (handbook.InTransaction()) handbook.Commit();
  // Set before the final commit so that the mark is written together with the last documents.
  MarkIndexInStep(index_, true);
  CommitNow();
  return changed.size() + dropped.size() - stale;
}

std::vector<IndexSync::KeyVersion> IndexSync::ReadHandbookVersions(store::Database& handbook) const {
  std::vector<KeyVersion> versions;
  store::Query page(handbook);
  page.SetSQL(kVersionsPage);
  std::string after = kBeforeFirstKey;
  for (;;) {
    // The stop flag is checked before each page of up to 10000 rows; an empty page ends the list.
    ThrowIfStopped();
    page.Open({after});
    if (page.RecordCount() == 0) break;
    for (page.First(); !page.Eof(); page.Next())
      versions.emplace_back(page.FieldByName("EUPH_UID").AsInteger(), ParseInteger(page.FieldByName("RV").AsView()));
    // The last key read becomes the lower bound of the next page.
    after = std::to_string(versions.back().first);
    page.Close();
  }
  return versions;
}

std::vector<IndexSync::KeyVersion> IndexSync::IndexVersions() const {
  std::vector<KeyVersion> versions;
  // Each indexed document holds its record version in slot::kVersion.
  for (auto value = index_.valuestream_begin(slot::kVersion); value != index_.valuestream_end(slot::kVersion); ++value)
    versions.emplace_back(KeyOf(value.get_docid()), ParseInteger(*value));
  // Sorted by key, as the merge in Run needs key order.
  std::sort(versions.begin(), versions.end());
  return versions;
}

void IndexSync::CopySections(store::Database& handbook) {
  store::Query sections(handbook);
  sections.SetSQL(kSections);
  sections.Open();
  for (sections.First(); !sections.Eof(); sections.Next()) {
    const store::SectionRecord section = store::ReadSectionRecord(sections);
    const std::string name = "section:" + std::to_string(section.sectionUid);
    // Written only when the name differs, so an unchanged handbook leaves the metadata as it was.
    if (index_.get_metadata(name) != section.sectionName) index_.set_metadata(name, section.sectionName);
  }
}

// `changed` is in key order because Run fills it while walking the key-ordered handbook list; the
// binary_search below relies on that.
void IndexSync::Index(store::Database& handbook, const std::vector<std::int32_t>& changed) {
  if (changed.empty()) return;
  store::Query rows(handbook);
  rows.SetBlobsWithRows(true);
  const auto indexRow = [&] {
    const IndexedTerm term = IndexedTermOf(store::ReadTermRecord(rows));
    const std::string version(rows.FieldByName("RV").AsView());
    Replace(MakeDocument(term, version, forms_), term);
  };
  // With few keys, each is read alone. A key whose row is gone by now gives no record and is
  // skipped.
  if (changed.size() <= kLookUpAtMost) {
    rows.SetSQL(kOneTerm);
    for (const std::int32_t key : changed) {
      ThrowIfStopped();
      rows.Open({std::to_string(key)});
      if (rows.RecordCount() == 1) indexRow();
      rows.Close();
    }
    return;
  }
  // Otherwise every term is read in pages of 500, and only the changed ones are indexed.
  rows.SetSQL(kTermsPage);
  std::string after = kBeforeFirstKey;
  for (;;) {
    ThrowIfStopped();
    rows.Open({after});
    if (rows.RecordCount() == 0) break;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::int32_t key = rows.FieldByName("EUPH_UID").AsInteger();
      if (std::binary_search(changed.begin(), changed.end(), key)) indexRow();
      // The bound advances with every row read, changed or not.
      after = std::to_string(key);
    }
    rows.Close();
  }
}

void IndexSync::Replace(const Xapian::Document& document, const IndexedTerm& term) {
  // replace_document adds the document when no document has that id yet.
  index_.replace_document(DocumentOf(term.key), document);
  for (const std::string& word : SpellingWords(term, forms_)) index_.add_spelling(word);
  if (++pending_ >= kCommitEvery) CommitNow();
}

// A key with no document is skipped. Otherwise the spelling words are worked out from the stored
// document, the only place they can come from, before that document is deleted.
void IndexSync::Drop(std::int32_t key) {
  Xapian::Document old;
  try {
    old = index_.get_document(DocumentOf(key));
  } catch (const Xapian::DocNotFoundError&) {
    return;
  }
  for (const std::string& word : SpellingWords(ReadDocument(old), forms_)) index_.remove_spelling(word);
  index_.delete_document(DocumentOf(key));
  if (++pending_ >= kCommitEvery) CommitNow();
}

void IndexSync::CommitNow() {
  index_.commit();
  pending_ = 0;
}

}  // namespace search
