// The engine's search for ICU libraries, cut short to the folder of the ICU this process already
// has (Qt's): the program links the look-up, and so do the test programs.
#include "app/EngineIcuLookup.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// dlopen's error text for `name`; empty when it loaded.
std::string FailureToOpen(const std::string& name) {
  dlerror();
  if (void* library = dlopen(name.c_str(), RTLD_LAZY)) {
    dlclose(library);
    return {};
  }
  const char* error = dlerror();
  return error ? error : "failed without an error text";
}

TEST(EngineIcuLookupTest, OnlyOtherIcuVersionsAreLookedForInTheLoadedIcusFolderAlone) {
  // The engine's calls reach the look-up only if the executable exports it.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "dlopen"), reinterpret_cast<void*>(&dlopen));
  const std::string version = app::LoadedIcuVersion();
  ASSERT_FALSE(version.empty()) << "Qt's ICU is not in this process";

  // Opened at one place: the message names the file with its folder, where a search names it bare.
  for (const std::string name : {"libicuuc.so.4_19", "libicui18n.so.52", "libicuuc.so.7"})
    EXPECT_THAT(FailureToOpen(name), AllOf(StartsWith("/"), HasSubstr("/" + name + ":")));

  for (const std::string& name : {"libicuuc.so." + version, "libicui18n.so." + version})
    EXPECT_THAT(FailureToOpen(name), IsEmpty());

  // Every other name goes the usual way.
  for (const std::string name : {"libkorvand-none.so.1", "/nonexistent/libicuuc.so.4_19", "libicu-none.so"})
    EXPECT_THAT(FailureToOpen(name), StartsWith(name + ":"));
}

// The engine loads its ICU once a process: a new process for each way, as the program starts.
TEST(EngineIcuLookupTest, TheEngineFindsItsIcuWithTheShortcutAndWithout) {
  testing_support::TempDir dir;
  const std::filesystem::path handbook =
      testing_support::MakeHandbookDatabase(
          dir, {testing_support::SectionLine(0, "Общие термины"), testing_support::TermLine(1, "ёлка", "", "x", 0)});
  const struct {
    const char* setting;
    bool shortened;
  } cases[] = {{"", true}, {"KORVAND_ICU_SHORTCUT=1", true}, {"KORVAND_ICU_SHORTCUT=0", false},
               {"KORVAND_ICU_SHORTCUT=off", false}};
  for (const auto& c : cases) {
    const testing_support::CommandRun run = testing_support::RunShellCommand(
        std::string("env -u KORVAND_ICU_SHORTCUT ") + c.setting + " '" + HANDBOOK_ICU_PROBE + "' '" +
            handbook.string() + "'",
        (dir.path() / "probe.err").string());
    ASSERT_EQ(run.exitCode, 0) << c.setting << ": " << run.err;
    char upper[64] = {};
    int same = -1, shortened = -1;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "%63s %d %d", upper, &same, &shortened), 3) << run.out;
    EXPECT_STREQ(upper, "ЁЛКА") << c.setting;
    EXPECT_EQ(same, 1) << c.setting;
    EXPECT_EQ(shortened > 0, c.shortened) << c.setting << ": " << shortened;
  }
}

}  // namespace
