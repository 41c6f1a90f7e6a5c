// The engine's search for ICU libraries, cut short to the folder of the ICU this process already
// has (Qt's): the handbook's processes link the look-up, and so does this test program.
#include "store/EngineIcuLookup.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(EngineIcuLookupTest, OnlyOtherIcuVersionsAreLookedForInTheLoadedIcusFolderAlone) {
  // The engine's calls reach the look-up only if the executable exports it.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "dlopen"), reinterpret_cast<void*>(&dlopen));
  const std::string version = store::LoadedIcuVersion();
  ASSERT_FALSE(version.empty()) << "Qt's ICU is not in this process";

  for (const std::string name : {"libicuuc.so.4_19", "libicui18n.so.52", "libicuuc.so.7"}) {
    SCOPED_TRACE(name);
    dlerror();
    EXPECT_EQ(dlopen(name.c_str(), RTLD_LAZY), nullptr);
    const char* error = dlerror();
    ASSERT_NE(error, nullptr);
    // Opened at one place: the message names the file with its folder, where a search names it bare.
    EXPECT_THAT(error, StartsWith("/"));
    EXPECT_THAT(error, HasSubstr("/" + name + ":"));
  }

  for (const std::string& name : {"libicuuc.so." + version, "libicui18n.so." + version}) {
    void* icu = dlopen(name.c_str(), RTLD_LAZY);
    EXPECT_NE(icu, nullptr) << name;
    if (icu) dlclose(icu);
  }

  // Every other name goes the usual way.
  for (const std::string name : {"libkorvand-none.so.1", "/nonexistent/libicuuc.so.4_19", "libicu-none.so"}) {
    SCOPED_TRACE(name);
    dlerror();
    EXPECT_EQ(dlopen(name.c_str(), RTLD_LAZY), nullptr);
    const char* error = dlerror();
    ASSERT_NE(error, nullptr);
    EXPECT_THAT(error, StartsWith(name + ":"));
  }
}

}  // namespace
