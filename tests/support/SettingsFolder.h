#pragma once
// A test's own settings: XDG_CONFIG_HOME points at a fresh folder, the producer address comes
// from those settings alone, and the clock is the real one again afterwards.
#include <filesystem>

#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class SettingsFolder {
 public:
  SettingsFolder() {
    environment_.Set("XDG_CONFIG_HOME", folder_.path().string());
    environment_.Set("KORVAND_PRODUCER_URL", std::nullopt);
  }
  ~SettingsFolder() { platform::ResetClock(); }

  // Where platform::SettingsStore() keeps its file now.
  std::filesystem::path File() const { return folder_.path() / "Korvand" / "Handbook.conf"; }
  const std::filesystem::path& Folder() const { return folder_.path(); }

 private:
  TempDir folder_;
  ScopedEnvironment environment_;
};

}  // namespace testing_support
