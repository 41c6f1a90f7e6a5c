/*
 * Checks how WindowsSystemText turns a WindowsVersion record into a name followed by a build and
 * optional service-pack part, and how WindowsServicePackText reads the service pack from the
 * registry number. Two builders fill the record for the NT and 95 families. Single cases then set
 * flags such as clientEdition, nativeX86, serverR2 and kernel32Is490 to choose between names that
 * share one major/minor pair. A version outside the table gives an empty name with only the build
 * part.
 */
#include "platform/WindowsVersionName.h"

#include <gtest/gtest.h>

namespace {

using platform::WindowsVersion;
using Family = WindowsVersion::Family;

// A service pack above zero also fills serviceText with "Service Pack N"; zero leaves it empty,
// which gives names with no ": SPn" part.
WindowsVersion Nt(unsigned major, unsigned minor, unsigned build, int servicePack = 0) {
  WindowsVersion v;
  v.family = Family::NT;
  v.major = major;
  v.minor = minor;
  v.build = build;
  v.servicePackMajor = servicePack;
  if (servicePack > 0) v.serviceText = "Service Pack " + std::to_string(servicePack);
  return v;
}

// Major is always 4 and the build is fixed at 1111, so only minor, the serviceText letter and
// kernel32Is490 choose among 95, OSR2, 98, SE and ME.
WindowsVersion Windows95(unsigned minor, const char* serviceText, bool kernel32Is490 = false) {
  WindowsVersion v;
  v.family = Family::Windows95;
  v.major = 4;
  v.minor = minor;
  v.build = 1111;
  v.serviceText = serviceText;
  v.kernel32Is490 = kernel32Is490;
  return v;
}

struct Case {
  const char* name;
  WindowsVersion version;
  const char* text;
};

TEST(WindowsVersionName, NamesTheVersionsTheTableKnowsAndNothingElse) {
  WindowsVersion xpX64 = Nt(5, 2, 3790, 2);
  // Numbers 5.2 on a client edition that is not native x86 name XP x64.
  xpX64.nativeX86 = false;
  WindowsVersion server2003 = Nt(5, 2, 3790, 1);
  // The same numbers on a non-client edition name Server 2003, and clearing nativeX86 then leaves
  // it a server.
  server2003.clientEdition = false;
  WindowsVersion server2003OnX64 = server2003;
  server2003OnX64.nativeX86 = false;
  WindowsVersion server2003R2 = Nt(5, 2, 3790, 2);
  // serverR2 takes precedence over the x64 flag.
  server2003R2.serverR2 = true;
  server2003R2.nativeX86 = false;
  WindowsVersion server2008 = Nt(6, 0, 6001, 1);
  server2008.clientEdition = false;
  WindowsVersion nt4 = Nt(4, 0, 1381, 6);
  // For NT 4 and 3.51 the service-pack text comes from registryCsdVersion, not serviceText: 0x0600
  // gives SP6.
  nt4.registryCsdVersion = 0x0600;
  WindowsVersion nt351 = Nt(3, 51, 1057, 5);
  nt351.registryCsdVersion = 0x0500;
  // With no registryCsdVersion the service-pack text is empty even though servicePackMajor is 3,
  // so the name ends in ": ".
  WindowsVersion ntWithoutRegistryValue = Nt(4, 0, 1381, 3);
  // Minor 10 would name 98, but kernel32Is490 turns it into ME.
  WindowsVersion meFrom98Numbers = Windows95(10, "", true);

  const Case cases[] = {
      {"XP with service pack 3", Nt(5, 1, 2600, 3), "Windows XP (Build 2600: SP3)"},
      {"XP without service pack", Nt(5, 1, 2600), "Windows XP (Build 2600)"},
      {"2000", Nt(5, 0, 2195, 4), "Windows 2000 (Build 2195: SP4)"},
      {"XP x64: client edition, not x86", xpX64, "Windows XP x64 (Build 3790: SP2)"},
      {"Server 2003", server2003, "Windows Server 2003 (Build 3790: SP1)"},
      {"Server 2003 on x64 stays a server", server2003OnX64, "Windows Server 2003 (Build 3790: SP1)"},
      {"Server 2003 R2 wins over x64", server2003R2, "Windows Server 2003 \"R2\" (Build 3790: SP2)"},
      {"Vista, client edition", Nt(6, 0, 6000), "Windows Vista (Build 6000)"},
      {"Server 2008, same numbers", server2008, "Windows Server 2008 (Build 6001: SP1)"},
      {"NT 4 takes the service pack from the registry", nt4, "Windows NT 4.0 (Build 1381: SP6)"},
      {"NT 3.51", nt351, "Windows NT 3.51 (Build 1057: SP5)"},
      {"NT 3.1 reports minor 10", Nt(3, 10, 528), "Windows NT 3.10 (Build 528)"},
      {"NT 3.5 reports minor 50", Nt(3, 50, 807), "Windows NT 3.50 (Build 807)"},
      {"NT 4 without the registry value", ntWithoutRegistryValue, "Windows NT 4.0 (Build 1381: )"},
      {"NT 3.0 is not in the table", Nt(3, 0, 100), " (Build 100)"},
      {"95", Windows95(0, ""), "Windows 95 (Build 1111)"},
      {"95 OSR2 by \" B\"", Windows95(0, " B "), "Windows 95 OSR2 (Build 1111)"},
      {"95 OSR2 by \"C\"", Windows95(3, "C"), "Windows 95 OSR2 (Build 1111)"},
      {"95 with another letter", Windows95(0, "A"), "Windows 95 (Build 1111)"},
      {"98", Windows95(10, ""), "Windows 98 (Build 1111)"},
      {"98 SE by \"A\"", Windows95(10, " A "), "Windows 98 SE (Build 1111)"},
      {"98 SE by \"B\"", Windows95(89, "B"), "Windows 98 SE (Build 1111)"},
      {"ME by kernel32 4.90", meFrom98Numbers, "Windows ME (Build 1111)"},
      {"ME by minor 90", Windows95(90, ""), "Windows ME (Build 1111)"},
      {"unknown: Windows 7", Nt(6, 1, 7601, 1), " (Build 7601: )"},
      {"unknown family", WindowsVersion{}, " (Build 0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::WindowsSystemText(c.version), c.text) << c.name;
}

TEST(WindowsServicePackText, ReadsTheRegistryNumberAsDecimalDigitsOverAHundred) {
  // The stored value's hex digits are read as a decimal number over a hundred: 0x1000 is written
  // 1000, and 1000/100 gives SP10; values below 100, such as 0x0099 and 0, give no text.
  const struct {
    unsigned stored;
    const char* text;
  } cases[] = {{0x0300, "SP3"}, {0x0600, "SP6"}, {0x0099, ""}, {0x1000, "SP10"}, {0, ""}};
  for (const auto& c : cases) {
    // servicePackMajor 1 matches none of the expected texts, showing the text comes from
    // registryCsdVersion alone.
    WindowsVersion nt4 = Nt(4, 0, 1381, 1);
    nt4.registryCsdVersion = c.stored;
    // std::hex prints the stored value on failure the way the cases write it.
    EXPECT_EQ(platform::WindowsServicePackText(nt4), c.text) << std::hex << c.stored;
  }
}

}  // namespace
