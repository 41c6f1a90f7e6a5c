#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {
namespace {

std::filesystem::path Location(QStandardPaths::StandardLocation location) {
  return QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString();
}

// The base directory rule that Qt 6.4 does not keep: a relative value is ignored, and the
// default under the home folder is taken.
std::filesystem::path AbsoluteLocation(QStandardPaths::StandardLocation location, const char* defaultUnderHome) {
  const std::filesystem::path folder = Location(location);
  if (folder.is_absolute()) return folder;
  return QFile::encodeName(QDir::homePath()).toStdString() / std::filesystem::path(defaultUnderHome);
}

}  // namespace

std::filesystem::path UserDataFolder() {
  return AbsoluteLocation(QStandardPaths::GenericDataLocation, ".local/share") / "Korvand" / "Tessaly" / "";
}

std::filesystem::path SearchIndexesFolder() {
  return AbsoluteLocation(QStandardPaths::GenericCacheLocation, ".cache") / "Korvand" / "search";
}

// A relative XDG_CONFIG_HOME has always been taken as it stands, from the working folder: kept so
// that settings written there are still found.
std::filesystem::path SettingsFile() {
  return Location(QStandardPaths::GenericConfigLocation) / "Korvand" / "Handbook.conf";
}

}  // namespace platform
