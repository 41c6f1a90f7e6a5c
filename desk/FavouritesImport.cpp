/*
 * Turns a favourites file into new favourites and a report. ImportFavourites reads and checks the
 * whole file before it loads any headword from the handbook. It then sorts each headword into one
 * of four outcome groups by looking it up in a single upper-cased map, and stores only the new
 * ones in one AddFavourites call. ImportReport turns the outcome into text, one group after
 * another.
 */
#include "desk/FavouritesImport.h"

#include <map>

#include "desk/FavouritesFile.h"
#include "desk/HandbookTerms.h"
#include "desk/ReaderData.h"
#include "store/DatabaseError.h"
#include "text/AnsiCase.h"
#include "text/Cp1251.h"
#include "text/Format.h"

namespace desk {
namespace {

// The engine's own words never reach the reader: they would be English and say nothing to them.
std::map<std::string, std::vector<NamedTerm>> ReadTerms(store::Database& database) {
  try {
    return TermsByHeadword(database);
  } catch (const store::DatabaseError&) {
    throw FavouritesError(text::Utf8ToCp1251("Не удалось прочитать заголовки справочника. Избранное не изменено."));
  }
}

void AddGroup(std::string& report, const char* headingUtf8, const std::vector<std::string>& names) {
  if (names.empty()) return;
  // The heading's %d gets the group's full size, even when the list below is cut short.
  report += text::Format(text::Utf8ToCp1251(headingUtf8), {static_cast<int>(names.size())});
  for (std::size_t i = 0; i < names.size() && i < kImportNamesShown; ++i) report += "\n" + names[i];
  if (names.size() > kImportNamesShown) report += "\n" + text::Utf8ToCp1251("…");
  report += "\n\n";
}

}  // namespace

ImportOutcome ImportFavourites(const std::filesystem::path& file, store::Database& database, ReaderData& reader) {
  // A refused file throws here, before the database is touched.
  const std::vector<std::string> headwords = ReadFavouritesFile(file);
  const std::map<std::string, std::vector<NamedTerm>> terms = ReadTerms(database);
  ImportOutcome outcome;
  std::vector<Favourite> adding;
  for (const std::string& headword : headwords) {
    const auto found = terms.find(text::AnsiUpperCase(headword));
    if (found == terms.end()) {
      outcome.notFound.push_back(headword);
    } else if (found->second.size() > 1) {
      outcome.ambiguous.push_back(headword);
    } else if (const NamedTerm& term = found->second.front(); reader.IsFavourite(term.key)) {
      outcome.alreadyPresent.push_back(term.headword);
    } else {
      adding.push_back({term.key, term.headword});
      outcome.added.push_back(term.headword);
    }
  }
  // An empty `adding` writes nothing and counts as success; on failure the outcome is dropped, and
  // the single write means nothing was stored.
  if (!reader.AddFavourites(adding))
    throw FavouritesError(text::Utf8ToCp1251("Не удалось сохранить избранное. Избранное не изменено."));
  return outcome;
}

std::string ImportReport(const ImportOutcome& outcome) {
  std::string report;
  AddGroup(report, "Добавлено в избранное (%d):", outcome.added);
  AddGroup(report, "Уже были в избранном (%d):", outcome.alreadyPresent);
  AddGroup(report, "Нет статьи с таким заголовком (%d):", outcome.notFound);
  AddGroup(report, "Несколько статей с таким заголовком, не добавлены (%d):", outcome.ambiguous);
  if (report.empty()) return text::Utf8ToCp1251("В файле нет ни одного заголовка.");
  // Drops the blank line the last group left: 35 added names give the heading, 30 names and "…",
  // with nothing after.
  report.resize(report.size() - 2);
  return report;
}

}  // namespace desk
