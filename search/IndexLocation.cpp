/*
 * Names a handbook's index folder after the MD5 digest of the handbook's path, resolved first so
 * that two spellings of one file share one folder.
 */
#include "search/IndexLocation.h"

#include "text/Md5.h"

namespace search {

std::filesystem::path IndexFolderFor(const std::filesystem::path& indexesFolder,
                                     const std::filesystem::path& handbookFile) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::weakly_canonical(handbookFile, error);
  // When resolution fails, the plain absolute path still gives a name, though links in it stay
  // unresolved.
  if (error) absolute = std::filesystem::absolute(handbookFile);
  return indexesFolder / text::Md5ToHex(text::Md5OfText(absolute.string()));
}

}  // namespace search
