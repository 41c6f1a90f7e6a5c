#include "platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QString>

#include <cerrno>
#include <cstdlib>

namespace platform {

bool PrivateFolder(const std::filesystem::path& folder) {
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

std::filesystem::path RuntimeFolder(const std::filesystem::path& fallbackParent) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && PrivateFolder(runtime))
    return runtime;
  const std::filesystem::path own = fallbackParent / ("korvand-" + std::to_string(geteuid()));
  // mkdir fails on anything already there, a link included; what is there must then pass the check.
  if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return PrivateFolder(own) ? own : std::filesystem::path();
}

std::filesystem::path InstanceSocketPath(const std::filesystem::path& runtimeFolder,
                                         const std::filesystem::path& handbookFile) {
  if (runtimeFolder.empty()) return {};
  std::error_code error;
  std::filesystem::path file = std::filesystem::weakly_canonical(handbookFile, error);
  if (error) file = std::filesystem::absolute(handbookFile);
  // A socket's path has room for about 100 bytes: the handbook's path stands as a digest.
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(file.string()), QCryptographicHash::Sha256).toHex().left(16);
  return runtimeFolder / ("korvand-" + digest.toStdString() + ".socket");
}

}  // namespace platform
