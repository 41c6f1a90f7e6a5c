/*
 * Terminal lookups that need no display. RunFind ranks hits through the offline index, or falls
 * back to a headword-only search of the database when no index can exist. RunShow reads articles
 * straight from the handbook while it is free, and from the index while the running program holds
 * the handbook. Both run inside Guarded, so every failure ends as one line on err and status 1.
 * The handbook stores Windows-1251 text, which Print converts to UTF-8 on the way out.
 */
#include "app/TermLookup.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/DirectLookup.h"
#include "platform/Folders.h"
#include "platform/HandbookFiles.h"
#include "platform/UserFolders.h"
#include "search/IndexLocation.h"
#include "search/OfflineIndex.h"
#include "search/TermFinder.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/OpenHandbookDatabase.h"
#include "text/Cp1251.h"
#include "text/Transliterator.h"

namespace app {
namespace {

// A message quotes this many characters of an argument at most.
constexpr std::size_t kQuotedCharacters = 100;

// Every stored string goes through here, so the terminal always receives UTF-8 and never the raw
// Windows-1251 bytes.
void Print(std::FILE* stream, const std::string& cp1251) { std::fputs(text::Cp1251ToUtf8(cp1251).c_str(), stream); }

// The argument as a message quotes it: cut short after kQuotedCharacters characters.
std::string Quoted(const std::string& utf8) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Continuation bytes (10xxxxxx) are skipped, so code points are counted rather than bytes: "ё"
    // takes two bytes but counts once. The cut at i falls on the lead byte of the 101st character,
    // so no character is ever split.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (++characters > kQuotedCharacters) return "«" + utf8.substr(0, i) + "…»";
  }
  return "«" + utf8 + "»";
}

std::filesystem::path HandbookFile() {
  // These are the same folders main settles for the windowed start, so the command line reads the
  // same handbook the program would open.
  const platform::HandbookFiles files = platform::SettleHandbookFiles(platform::ProgramFolder(), platform::UserDataFolder());
  return files.databaseFolder / store::kHandbookFileName;
}

// The index of the handbook the program would open, into `index`. Throws
// OfflineIndex::Unavailable (NoIndex when the cache cannot hold one).
void OpenIndex(const std::filesystem::path& handbookFile, std::optional<search::OfflineIndex>& index) {
  auto transliterator = std::make_unique<text::TTransliterator>();
  const std::filesystem::path table = platform::UserDataFolder() / "Translit.tlt";
  std::error_code error;
  // The error_code overload means an unreadable folder does not throw; the transliterator is then
  // simply left without the user's table.
  if (std::filesystem::is_regular_file(table, error)) transliterator->LoadFromFile(table);
  index.emplace(handbookFile, search::IndexFolderFor(platform::SearchIndexesFolder(), handbookFile), std::move(transliterator));
}

// An index whose build has not ended may lack terms: said before anything is printed.
void WarnIfUnfinished(const search::OfflineIndex& index, std::FILE* err) {
  if (!index.InStep())
    std::fputs("Указатель для поиска ещё строится, поэтому найдено может быть не всё. Повторите команду, когда "
               "программа его достроит.\n",
               err);
}

// The handbook opened into `handbook` for reading it directly; false when another process holds
// it.
bool OpenHandbook(const std::filesystem::path& handbookFile, std::optional<store::Database>& handbook) {
  handbook.emplace();
  try {
    handbook->Open(handbookFile.string());
  } catch (const store::DatabaseError& error) {
    // The optional is emptied on any failure, so a caller never holds a half-opened database. Only
    // the lock case returns false; every other failure becomes Unavailable, which Guarded prints.
    handbook.reset();
    if (store::HeldByAnotherProcess(error)) return false;
    throw search::OfflineIndex::Unavailable(store::OpenFailureText(handbookFile.string(), error));
  }
  return true;
}

void PrintArticles(const std::vector<DirectHit>& hits, std::FILE* out) {
  bool first = true;
  for (const DirectHit& hit : hits) {
    // A blank line separates articles, with none before the first one.
    if (!first) std::fputs("\n", out);
    first = false;
    Print(out, hit.term.headword + "\n");
    Print(out, text::Utf8ToCp1251("Происхождение: ") + hit.term.origin + "\n");
    Print(out, hit.term.text + "\n");
    Print(out, text::Utf8ToCp1251("Категория: ") + hit.category + "\n");
  }
}

std::vector<DirectHit> ArticlesFromIndex(search::OfflineIndex& index, const std::string& cp1251Headword) {
  std::vector<DirectHit> articles;
  for (const search::SearchHit& hit : index.Finder().SameHeadword(cp1251Headword)) {
    const std::optional<search::IndexedTerm> term = index.Finder().StoredTerm(hit.key);
    // A hit whose stored term cannot be read is dropped, so the result may be shorter than the hit
    // list.
    if (term) articles.push_back({*term, hit.category});
  }
  return articles;
}

int FindWithoutIndex(const std::filesystem::path& handbookFile, const std::string& why, const std::string& utf8Text,
                     int limit, std::FILE* out, std::FILE* err) {
  std::optional<store::Database> handbook;
  if (!OpenHandbook(handbookFile, handbook)) {
    // why carries the index's own explanation, and this sentence is appended to it before the
    // status-1 return.
    Print(err, why + text::Utf8ToCp1251(" Справочник открыт программой Корванд; закройте её и повторите команду.\n"));
    return 1;
  }
  Print(err, why + text::Utf8ToCp1251(" Поиск идёт только по заглавным словам.\n"));
  for (const DirectHit& hit : FindHeadwords(*handbook, text::Utf8ToCp1251(utf8Text), limit))
    Print(out, hit.term.headword + "\t" + hit.category + "\n");
  return 0;
}

// Whatever goes wrong ends in a Russian sentence and status 1, never in an abort.
template <class Work>
int Guarded(std::FILE* err, Work work) {
  try {
    return work();
  } catch (const search::OfflineIndex::Unavailable& unavailable) {
    Print(err, std::string(unavailable.what()) + "\n");
  } catch (const std::exception&) {
    std::fputs("Не удалось прочитать справочник или указатель для поиска.\n", err);
  }
  return 1;
}

}  // namespace

int RunFind(const std::string& utf8Text, int limit, std::FILE* out, std::FILE* err) {
  return Guarded(err, [&] {
    const std::filesystem::path handbookFile = HandbookFile();
    std::optional<search::OfflineIndex> index;
    try {
      OpenIndex(handbookFile, index);
    } catch (const search::OfflineIndex::NoIndex& noIndex) {
      // Only NoIndex falls back to the headword search. Any other failure to open the index
      // reaches Guarded and ends with status 1.
      return FindWithoutIndex(handbookFile, noIndex.what(), utf8Text, limit, out, err);
    }
    WarnIfUnfinished(*index, err);
    for (const search::SearchHit& hit :
         index->Finder().Find(text::Utf8ToCp1251(utf8Text), static_cast<std::size_t>(limit)))
      Print(out, hit.headword + "\t" + hit.category + "\n");
    return 0;
  });
}

// The handbook itself when it is free; the index the running program keeps when it holds it.
int RunShow(const std::string& utf8Headword, std::FILE* out, std::FILE* err) {
  return Guarded(err, [&] {
    const std::filesystem::path handbookFile = HandbookFile();
    const std::string headword = text::Utf8ToCp1251(utf8Headword);
    std::vector<DirectHit> articles;
    // The index is used only when another process holds the handbook. Any other failure to open it
    // has already thrown Unavailable.
    if (std::optional<store::Database> handbook; OpenHandbook(handbookFile, handbook)) {
      articles = ArticlesNamed(*handbook, headword);
    } else {
      std::optional<search::OfflineIndex> index;
      // There is no fallback on this path: a NoIndex thrown here is printed by Guarded with status
      // 1.
      OpenIndex(handbookFile, index);
      WarnIfUnfinished(*index, err);
      articles = ArticlesFromIndex(*index, headword);
    }
    if (articles.empty()) {
      // Quoted works on the UTF-8 argument, so this message goes out directly, without Print's
      // conversion.
      std::fputs(("Статья " + Quoted(utf8Headword) + " не найдена.\n").c_str(), err);
      return 1;
    }
    PrintArticles(articles, out);
    return 0;
  });
}

}  // namespace app
