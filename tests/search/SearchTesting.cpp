/*
 * Test helpers that reach the handbook and the index the way the program does. Each call opens its
 * own attachment or index handle as a local and drops it on return, so no lock or transaction
 * outlives the call. Texts go in and come out as UTF-8 and are converted to and from the CP1251
 * the search code uses.
 */
#include "tests/search/SearchTesting.h"

#include <atomic>

#include <xapian.h>

#include "search/IndexFile.h"
#include "search/IndexSync.h"
#include "search/TermFinder.h"
#include "search/WordForms.h"
#include "store/Database.h"
#include "store/SqlExecutor.h"
#include "text/Cp1251.h"
#include "text/Transliterator.h"

namespace search_testing {

std::size_t SyncOnce(const std::filesystem::path& handbookFile, const std::filesystem::path& folder) {
  store::Database handbook;
  handbook.Open(handbookFile.string());
  Xapian::WritableDatabase index = search::OpenIndexForWriting(folder);
  const search::WordForms forms;
  // The stop flag is never set, so this pass does not end with Stopped.
  const std::atomic<bool> never{false};
  // The return value is the count of terms indexed or dropped that the tests compare against.
  return search::IndexSync(index, forms, never).Run(handbook);
}

std::vector<search::SearchHit> Find(const std::filesystem::path& folder, std::string_view utf8, std::size_t limit) {
  // The transliteration table is loaded once, on the first Find, and kept for the rest of the
  // process.
  static text::TTransliterator* transliterator = [] {
    auto* loaded = new text::TTransliterator;
    loaded->LoadFromFile(std::filesystem::path(HANDBOOK_SOURCE_DIR) / "data" / "Translit.tlt");
    return loaded;
  }();
  // A fresh read-only handle on each call sees whatever the last pass committed.
  const Xapian::Database index(folder.string());
  search::TermFinder finder(index, transliterator);
  return finder.Find(text::Utf8ToCp1251(utf8), limit);
}

std::vector<std::string> Headwords(const std::vector<search::SearchHit>& hits) {
  std::vector<std::string> headwords;
  for (const search::SearchHit& hit : hits) headwords.push_back(text::Cp1251ToUtf8(hit.headword));
  return headwords;
}

void Execute(const std::filesystem::path& handbookFile, std::string_view utf8Statement) {
  store::Database handbook;
  handbook.Open(handbookFile.string());
  store::SqlExecutor statement(handbook);
  // The handbook takes CP1251 text, so the UTF-8 statement is converted first.
  statement.SetSQL(text::Utf8ToCp1251(utf8Statement));
  statement.ExecQuery();
  handbook.Commit();
}

}  // namespace search_testing
