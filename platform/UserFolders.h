#pragma once
// The user's own folders, as the freedesktop.org base directories name them (XDG_DATA_HOME,
// XDG_CACHE_HOME, XDG_CONFIG_HOME; ~/.local/share, ~/.cache and ~/.config by default). Each is
// read from the environment at the call: the program reads them once at start and hands them to
// the layers below, which never look them up themselves.
#include <filesystem>

namespace platform {

// <data home>/Korvand/Tessaly/, ending with a separator: the user's handbook, transliteration
// table, term files and reader's data.
std::filesystem::path UserDataFolder();

// <cache home>/Korvand/search/: the search indexes, one folder per handbook file.
std::filesystem::path SearchIndexesFolder();

// <config home>/Korvand/Handbook.conf: the settings.
std::filesystem::path SettingsFile();

}  // namespace platform
