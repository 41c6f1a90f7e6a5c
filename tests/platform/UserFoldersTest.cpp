#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/ScopedEnvironment.h"

namespace {

// The folders as the program has always found them: the base directory variables when they name
// an absolute folder, the home folder's defaults when they are unset, empty or (data and cache)
// relative; a relative XDG_CONFIG_HOME is taken as it stands.
TEST(UserFolders, FollowTheBaseDirectoryVariablesAndTheirDefaults) {
  struct Case {
    const char* what;
    std::optional<std::string> value;
    std::string data, indexes, settings;
  };
  const Case cases[] = {
      {"absolute", "/x/base", "/x/base/Korvand/Tessaly/", "/x/base/Korvand/search", "/x/base/Korvand/Handbook.conf"},
      {"Cyrillic", "/x/Документы", "/x/Документы/Korvand/Tessaly/", "/x/Документы/Korvand/search",
       "/x/Документы/Korvand/Handbook.conf"},
      {"unset", std::nullopt, "/h/me/.local/share/Korvand/Tessaly/", "/h/me/.cache/Korvand/search",
       "/h/me/.config/Korvand/Handbook.conf"},
      {"empty", "", "/h/me/.local/share/Korvand/Tessaly/", "/h/me/.cache/Korvand/search",
       "/h/me/.config/Korvand/Handbook.conf"},
      {"relative", "here", "/h/me/.local/share/Korvand/Tessaly/", "/h/me/.cache/Korvand/search",
       "here/Korvand/Handbook.conf"},
  };
  for (const Case& c : cases) {
    testing_support::ScopedEnvironment environment;
    environment.Set("HOME", "/h/me");
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) environment.Set(name, c.value);
    EXPECT_EQ(platform::UserDataFolder().string(), c.data) << c.what;
    EXPECT_EQ(platform::SearchIndexesFolder().string(), c.indexes) << c.what;
    EXPECT_EQ(platform::SettingsFile().string(), c.settings) << c.what;
  }
}

TEST(UserFolders, EachVariableNamesItsOwnFolder) {
  testing_support::ScopedEnvironment environment;
  environment.Set("XDG_DATA_HOME", "/data");
  environment.Set("XDG_CACHE_HOME", "/cache");
  environment.Set("XDG_CONFIG_HOME", "/config");
  EXPECT_EQ(platform::UserDataFolder().string(), "/data/Korvand/Tessaly/");
  EXPECT_EQ(platform::SearchIndexesFolder().string(), "/cache/Korvand/search");
  EXPECT_EQ(platform::SettingsFile().string(), "/config/Korvand/Handbook.conf");
}

}  // namespace
