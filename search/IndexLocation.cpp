#include "search/IndexLocation.h"

#include <cstdlib>

#include "text/Md5.h"

namespace search {
namespace {

std::filesystem::path CacheRoot() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') return cache;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".cache";
}

}  // namespace

std::filesystem::path IndexFolderFor(const std::filesystem::path& handbookFile) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::weakly_canonical(handbookFile, error);
  if (error) absolute = std::filesystem::absolute(handbookFile);
  return CacheRoot() / "Korvand" / "search" / text::Md5ToHex(text::Md5OfText(absolute.string()));
}

}  // namespace search
