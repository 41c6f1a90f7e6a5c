#pragma once
// The index alone, read as it lies, for a process that must never attach the handbook (the
// desktop's search, while the program may be starting and take the engine's lock): no pass brings
// it in step; each find sees what the program last wrote.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "search/SearchHit.h"

namespace text {
class TTransliterator;
}

namespace search {

class IndexReader {
 public:
  // `indexFolder` as IndexFolderFor gives it; nothing is read before the first Find.
  IndexReader(std::filesystem::path indexFolder, std::unique_ptr<text::TTransliterator> transliterator);
  ~IndexReader();
  IndexReader(const IndexReader&) = delete;
  IndexReader& operator=(const IndexReader&) = delete;

  // As TermFinder::Find; none while there is no readable index (not built yet, damaged).
  std::vector<SearchHit> Find(std::string_view cp1251, std::size_t limit);

 private:
  struct Open;
  std::filesystem::path folder_;
  std::unique_ptr<text::TTransliterator> transliterator_;
  std::unique_ptr<Open> open_;
};

}  // namespace search
