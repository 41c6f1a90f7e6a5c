#include "app/TermLookup.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/Folders.h"
#include "platform/HandbookFiles.h"
#include "platform/UserFolders.h"
#include "search/IndexLocation.h"
#include "search/OfflineIndex.h"
#include "search/TermFinder.h"
#include "store/OpenHandbookDatabase.h"
#include "text/Cp1251.h"
#include "text/Transliterator.h"

namespace app {
namespace {

void Print(std::FILE* stream, const std::string& cp1251) { std::fputs(text::Cp1251ToUtf8(cp1251).c_str(), stream); }

// The index of the handbook the program would open; nullopt after saying why there is none.
std::optional<search::OfflineIndex> OpenIndex(std::FILE* err) {
  const std::filesystem::path dataFolder = platform::UserDataFolder();
  const platform::HandbookFiles files = platform::SettleHandbookFiles(platform::ProgramFolder(), dataFolder);
  const std::filesystem::path handbookFile = files.databaseFolder / store::kHandbookFileName;
  auto transliterator = std::make_unique<text::TTransliterator>();
  const std::filesystem::path table = dataFolder / "Translit.tlt";
  std::error_code error;
  if (std::filesystem::is_regular_file(table, error)) transliterator->LoadFromFile(table);
  try {
    return std::optional<search::OfflineIndex>(std::in_place, handbookFile,
                                               search::IndexFolderFor(platform::SearchIndexesFolder(), handbookFile),
                                               std::move(transliterator));
  } catch (const search::OfflineIndex::Unavailable& unavailable) {
    Print(err, std::string(unavailable.what()) + "\n");
    return std::nullopt;
  }
}

// An index whose build has not ended may lack terms: said before anything is printed.
void WarnIfUnfinished(const search::OfflineIndex& index, std::FILE* err) {
  if (!index.InStep())
    std::fputs("Указатель для поиска ещё строится, поэтому найдено может быть не всё. Повторите команду, когда "
               "программа его достроит.\n",
               err);
}

}  // namespace

int RunFind(const std::string& utf8Text, int limit, std::FILE* out, std::FILE* err) {
  std::optional<search::OfflineIndex> index = OpenIndex(err);
  if (!index) return 1;
  WarnIfUnfinished(*index, err);
  for (const search::SearchHit& hit :
       index->Finder().Find(text::Utf8ToCp1251(utf8Text), static_cast<std::size_t>(limit)))
    Print(out, hit.headword + "\t" + hit.category + "\n");
  return 0;
}

int RunShow(const std::string& utf8Headword, std::FILE* out, std::FILE* err) {
  std::optional<search::OfflineIndex> index = OpenIndex(err);
  if (!index) return 1;
  WarnIfUnfinished(*index, err);
  const std::vector<search::SearchHit> hits = index->Finder().SameHeadword(text::Utf8ToCp1251(utf8Headword));
  if (hits.empty()) {
    std::fputs(("Статья «" + utf8Headword + "» не найдена.\n").c_str(), err);
    return 1;
  }
  bool first = true;
  for (const search::SearchHit& hit : hits) {
    const std::optional<search::IndexedTerm> term = index->Finder().StoredTerm(hit.key);
    if (!term) continue;
    if (!first) std::fputs("\n", out);
    first = false;
    Print(out, term->headword + "\n");
    Print(out, text::Utf8ToCp1251("Происхождение: ") + term->origin + "\n");
    Print(out, term->text + "\n");
    Print(out, text::Utf8ToCp1251("Категория: ") + hit.category + "\n");
  }
  return 0;
}

}  // namespace app
