#include "app/EngineIcuLookup.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace app {
namespace {

struct LoadedIcu {
  std::string folder;   // with its final slash
  std::string version;  // what follows ".so."
};

const LoadedIcu& TheLoadedIcu() {
  static const LoadedIcu icu = [] {
    LoadedIcu found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
          const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
          constexpr std::string_view kCommon = "libicuuc.so.";
          const std::size_t slash = path.rfind('/');
          if (slash == std::string_view::npos || path.substr(slash + 1, kCommon.size()) != kCommon) return 0;
          auto* icu = static_cast<LoadedIcu*>(data);
          icu->folder = path.substr(0, slash + 1);
          icu->version = path.substr(slash + 1 + kCommon.size());
          return 1;
        },
        &found);
    return found;
  }();
  return icu;
}

std::atomic<int> shortened{0};

// "libicu<part>.so.<version>" with another version than the loaded ICU's.
bool IsAnotherIcu(std::string_view name) {
  if (name.substr(0, 6) != "libicu" || name.find('/') != std::string_view::npos) return false;
  const std::size_t so = name.find(".so.");
  if (so == std::string_view::npos) return false;
  const LoadedIcu& icu = TheLoadedIcu();
  return !icu.version.empty() && name.substr(so + 4) != icu.version;
}

}  // namespace

const std::string& LoadedIcuVersion() { return TheLoadedIcu().version; }

bool IcuShortcutOn() {
  static const bool on = [] {
    const char* value = std::getenv("KORVAND_ICU_SHORTCUT");
    return !value || (std::strcmp(value, "0") != 0 && std::strcmp(value, "off") != 0);
  }();
  return on;
}

int IcuOpensShortened() { return shortened.load(); }

}  // namespace app

// Every dlopen of the process comes here first (the executable exports it); all but another ICU
// version's names go on unchanged. Those are opened in the loaded ICU's folder only: one failed
// open, and dlerror still names the file.
extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  if (file && app::IcuShortcutOn() && app::IsAnotherIcu(file)) {
    app::shortened.fetch_add(1, std::memory_order_relaxed);
    return next((app::TheLoadedIcu().folder + file).c_str(), mode);
  }
  return next(file, mode);
}
