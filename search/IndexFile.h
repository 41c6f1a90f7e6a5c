#pragma once
// Opens a handbook's index for writing, making it anew when it is missing, damaged or of another
// format. A lock held by another writer is passed on as Xapian::DatabaseLockError.
#include <filesystem>

#include <xapian.h>

namespace search {

Xapian::WritableDatabase OpenIndexForWriting(const std::filesystem::path& folder);

}  // namespace search
