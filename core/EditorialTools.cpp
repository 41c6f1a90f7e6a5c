#include "core/EditorialTools.h"

#include <cstdint>
#include <optional>

#include "core/Handbook.h"
#include "text/TextUtilities.h"
#include "tools/TermFileSifting.h"

namespace core {

std::filesystem::path TermInputFile() { return text::DataFolder() / "1.txt"; }

std::filesystem::path TermOutputFile() { return text::DataFolder() / "2.txt"; }

void ParseIntoPending(Handbook& handbook, std::string_view line) {
  tools::ParseTermLine(line, handbook.pendingTitle, handbook.pendingOrigin, handbook.pendingDescription);
}

bool StorePendingOrigin(Handbook& handbook) {
  // An empty list has no article to give the origin to.
  const std::optional<std::int32_t> key = handbook.CurrentKey();
  if (!key) return false;
  handbook.WriteTerm(*key, {{"ETIOLOGY", handbook.pendingOrigin}});
  return true;
}

void SiftTermFile(Handbook& handbook, tools::TermLineParser parse) {
  tools::SiftTermFile(handbook.headwordLookup, parse,
                      {handbook.pendingTitle, handbook.pendingOrigin, handbook.pendingDescription}, TermInputFile(),
                      TermOutputFile());
}

}  // namespace core
