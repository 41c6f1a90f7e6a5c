// The engine's search for ICU libraries, cut short to the folder of the ICU this process already
// has (Qt's): the handbook's processes link the look-up, and so does this test program.
#include "store/EngineIcuLookup.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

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
  const std::string version = store::LoadedIcuVersion();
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

}  // namespace
