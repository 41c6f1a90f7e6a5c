#pragma once
// Opens a handbook's index for writing, making it anew when it is missing, damaged or of another
// format: another layout (kIndexFormat) or texts packed against another dictionary
// (TextDictionary.h). A lock held by another writer is passed on as Xapian::DatabaseLockError.
#include <filesystem>

#include <xapian.h>

namespace search {

Xapian::WritableDatabase OpenIndexForWriting(const std::filesystem::path& folder);
// Whether the index's format mark is this build's: its layout, and its texts packed against this
// build's dictionary.
bool IndexOfThisFormat(const Xapian::Database& index);

// Whether the last pass over the index ended: a build stopped halfway, or still running in another
// process, leaves it unmarked, and it may then lack terms. MarkIndexInStep takes effect with the
// next commit.
bool IndexInStep(const Xapian::Database& index);
void MarkIndexInStep(Xapian::WritableDatabase& index, bool inStep);

// Terms changed in one pass past which the index is written anew tightly: a build leaves its
// tables half full, and a compact copy takes about half the room on disk and in the cache.
inline constexpr std::size_t kCompactAfter = 5000;
// Replaces the index in `folder` with a compact copy and opens that for writing into `index`.
void CompactIndex(Xapian::WritableDatabase& index, const std::filesystem::path& folder);

}  // namespace search
