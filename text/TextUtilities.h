#pragma once
// Start and end of the text utilities. The program calls InitializeTextUtilities first thing in
// main(), after installing its message sink, with the user's data folder, and
// FinalizeTextUtilities last.
#include <filesystem>

#include "text/Transliterator.h"

namespace text {

// Fixes DataFolder as `dataFolder` (platform::UserDataFolder() in the program) and loads
// DataFolder/Translit.tlt into GlobalTransliterator. A missing or unreadable table is reported as a
// plain message; the program goes on with empty tables.
void InitializeTextUtilities(const std::filesystem::path& dataFolder);
void FinalizeTextUtilities();

// Ends with a separator; empty before InitializeTextUtilities.
const std::filesystem::path& DataFolder();
// The one transliterator; it has empty tables until InitializeTextUtilities has run.
TTransliterator& GlobalTransliterator();

}  // namespace text
