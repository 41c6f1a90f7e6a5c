#include "search/IndexFile.h"

#include <string>

#include "search/IndexLocation.h"
#include "search/TextDictionary.h"

namespace search {
namespace {

constexpr const char* kFormatKey = "format";
constexpr const char* kInStepKey = "in-step";
// Beside the format mark: the kinds of terms a document holds. An index without the latest is built
// anew as one of another format is.
constexpr const char* kTermsKey = "terms";
constexpr const char* kTerms = "abbreviations";

// The index's layout and the dictionary its texts are packed against.
std::string FormatMark() { return std::string(kIndexFormat) + " " + std::string(TextDictionaryDigest()); }

Xapian::WritableDatabase MakeAnew(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  Xapian::WritableDatabase index(folder.string(), Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_BACKEND_GLASS);
  index.set_metadata(kFormatKey, FormatMark());
  index.set_metadata(kTermsKey, kTerms);
  index.commit();
  return index;
}

}  // namespace

bool IndexOfThisFormat(const Xapian::Database& index) { return index.get_metadata(kFormatKey) == FormatMark(); }

bool IndexInStep(const Xapian::Database& index) { return index.get_metadata(kInStepKey) == "1"; }

void MarkIndexInStep(Xapian::WritableDatabase& index, bool inStep) {
  if (IndexInStep(index) != inStep) index.set_metadata(kInStepKey, inStep ? "1" : "");
}

void CompactIndex(Xapian::WritableDatabase& index, const std::filesystem::path& folder) {
  index.commit();
  index.close();
  const std::filesystem::path compact = folder.string() + ".compact";
  const std::filesystem::path old = folder.string() + ".old";
  std::error_code ignored;
  std::filesystem::remove_all(compact, ignored);
  std::filesystem::remove_all(old, ignored);
  // The documents keep their numbers: they are the terms' keys.
  Xapian::Database(folder.string()).compact(compact.string(), Xapian::DBCOMPACT_NO_RENUMBER);
  std::filesystem::rename(folder, old);
  std::filesystem::rename(compact, folder);
  std::filesystem::remove_all(old, ignored);
  index = Xapian::WritableDatabase(folder.string(), Xapian::DB_OPEN);
}

Xapian::WritableDatabase OpenIndexForWriting(const std::filesystem::path& folder) {
  if (!std::filesystem::exists(folder / "iamglass")) return MakeAnew(folder);
  try {
    Xapian::WritableDatabase index(folder.string(), Xapian::DB_OPEN);
    if (IndexOfThisFormat(index) && index.get_metadata(kTermsKey) == kTerms) return index;
  } catch (const Xapian::DatabaseLockError&) {
    throw;
  } catch (const Xapian::Error&) {
    // Damaged or unreadable: it is only a copy.
  }
  return MakeAnew(folder);
}

}  // namespace search
