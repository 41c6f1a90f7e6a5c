/*
 * Turns a WindowsVersion record into a display name and a service-pack text. WindowsVersionName
 * picks a helper by family, and each helper returns an empty name for numbers it does not know.
 * WindowsServicePackText takes the number from the version query only for a named NT 5 or 6
 * system, and from the registry value otherwise. WindowsSystemText hands the name, the build and
 * both service-pack values to OperatingSystemText.
 */
#include "platform/WindowsVersionName.h"

#include <cstdio>

#include "platform/SystemText.h"
#include "text/Format.h"
#include "text/KorStrUtils.h"

namespace platform {
namespace {

using Family = WindowsVersion::Family;

std::string Windows95Name(const WindowsVersion& v) {
  const std::string service = text::TrimBlanks(v.serviceText);
  // The blanks are trimmed first, so a serviceText of " C " still gives "Windows 95 OSR2".
  if (v.minor < 10) return service == "B" || service == "C" ? "Windows 95 OSR2" : "Windows 95";
  if (v.minor < 90) {
    // The kernel32 flag wins over the minor version, so minor 10 with the flag set gives "Windows
    // ME".
    if (v.kernel32Is490) return "Windows ME";
    return service == "A" || service == "B" ? "Windows 98 SE" : "Windows 98";
  }
  if (v.minor == 90) return "Windows ME";
  // A minor version above 90 has no name here.
  return {};
}

std::string NtName(const WindowsVersion& v) {
  // NT 3.1, 3.5 and 3.51 report the minor versions 10, 50 and 51.
  if (v.major == 3 && (v.minor == 10 || v.minor == 50 || v.minor == 51))
    return text::Format("Windows NT 3.%u", {v.minor});
  if (v.major == 4) return text::Format("Windows NT 4.%u", {v.minor});
  if (v.major == 5 && v.minor == 0) return "Windows 2000";
  if (v.major == 5 && v.minor == 1) return "Windows XP";
  if (v.major == 5 && v.minor == 2) {
    if (v.serverR2) return "Windows Server 2003 \"R2\"";
    // The server name is the fallback, so a 5.2 that is neither R2 nor a non-x86 client is named
    // "Windows Server 2003".
    if (!v.nativeX86 && v.clientEdition) return "Windows XP x64";
    return "Windows Server 2003";
  }
  if (v.major == 6 && v.minor == 0) return v.clientEdition ? "Windows Vista" : "Windows Server 2008";
  return {};
}

// The names from Windows 2000 on take the service pack from the version query.
bool FromWindows2000On(const WindowsVersion& v) { return v.family == Family::NT && v.major >= 5 && v.major <= 6; }

int RegistryServicePack(const WindowsVersion& v) {
  if (!v.registryCsdVersion) return 0;
  char hex[16];
  // Example: 0x0300 gives "0300", read as 300, and so 3. 0x0A00 stops at the 'A', so it gives 0.
  std::snprintf(hex, sizeof hex, "%04X", *v.registryCsdVersion);
  // Read as decimal; hexadecimal letters end the number there.
  int value = 0;
  for (const char* c = hex; *c >= '0' && *c <= '9'; ++c) value = value * 10 + (*c - '0');
  return value / 100;
}

}  // namespace

std::string WindowsVersionName(const WindowsVersion& version) {
  switch (version.family) {
    case Family::Windows95:
      return Windows95Name(version);
    case Family::NT:
      return NtName(version);
    case Family::Other:
      break;
  }
  return {};
}

std::string WindowsServicePackText(const WindowsVersion& version) {
  // If the name is empty, the registry value is used even for NT 5 or 6.
  const int number = FromWindows2000On(version) && !WindowsVersionName(version).empty() ? version.servicePackMajor
                                                                                         : RegistryServicePack(version);
  // A number of 0 or less gives an empty text instead of "SP0".
  return number > 0 ? text::Format("SP%u", {number}) : std::string();
}

std::string WindowsSystemText(const WindowsVersion& version) {
  return OperatingSystemText(WindowsVersionName(version), version.build, version.servicePackMajor,
                             WindowsServicePackText(version));
}

}  // namespace platform
