/*
 * Keeps one term parsed from a text line and works with it against the handbook. Its origin can be
 * written into the current article. Its three fields go to the sifting of the data folder's 1.txt
 * into 2.txt, which uses a headword lookup over the handbook's connection.
 */
#include "core/EditorialTools.h"

#include <cstdint>
#include <optional>

#include "core/Handbook.h"
#include "text/TextUtilities.h"
#include "tools/TermFileSifting.h"

namespace core {

std::filesystem::path TermInputFile() { return text::DataFolder() / "1.txt"; }

std::filesystem::path TermOutputFile() { return text::DataFolder() / "2.txt"; }

EditorialTools::EditorialTools(Handbook& handbook) : handbook_(handbook), headwordLookup_(handbook.Connection()) {}

void EditorialTools::ParseIntoPending(std::string_view line) {
  tools::ParseTermLine(line, pendingTerm_.headword, pendingTerm_.origin, pendingTerm_.description);
}

bool EditorialTools::StorePendingOrigin() {
  // An empty list has no article to give the origin to.
  const std::optional<std::int32_t> key = handbook_.CurrentKey();
  if (!key) return false;
  // Only the ETIOLOGY column is written; the pending headword and description stay out of the
  // article.
  handbook_.WriteTerm(*key, {{"ETIOLOGY", pendingTerm_.origin}});
  return true;
}

void EditorialTools::SiftTermFile(tools::TermLineParser parse) {
  tools::SiftTermFile(headwordLookup_, parse, {pendingTerm_.headword, pendingTerm_.origin, pendingTerm_.description},
                      TermInputFile(), TermOutputFile());
}

}  // namespace core
