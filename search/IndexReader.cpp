/*
 * Opens the index lazily on the first Find and keeps it open. Later finds reopen it to see the
 * newest commit, and any Xapian error throws the open state away so the next attempt starts
 * afresh.
 */
#include "search/IndexReader.h"

#include <xapian.h>

#include "search/TermFinder.h"
#include "text/Transliterator.h"

namespace search {

// The database and the finder built on it, which refers to `index`, so the two are made and
// dropped together.
struct IndexReader::Open {
  explicit Open(const std::filesystem::path& folder) : index(folder.string()) {}
  Xapian::Database index;
  std::unique_ptr<TermFinder> finder;
};

IndexReader::IndexReader(std::filesystem::path indexFolder, std::unique_ptr<text::TTransliterator> transliterator)
    : folder_(std::move(indexFolder)), transliterator_(std::move(transliterator)) {}

IndexReader::~IndexReader() = default;

std::vector<SearchHit> IndexReader::Find(std::string_view cp1251, std::size_t limit) {
  // Twice at most: an index the program has rewritten meanwhile is opened afresh.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      if (!open_) {
        open_ = std::make_unique<Open>(folder_);
        open_->finder = std::make_unique<TermFinder>(open_->index, transliterator_.get());
      } else {
        open_->index.reopen();
      }
      return open_->finder->Find(cp1251, limit);
    } catch (const Xapian::Error&) {
      // After a reset the second attempt builds a fresh database; two failures in a row give no
      // hits.
      open_.reset();
    }
  }
  return {};
}

}  // namespace search
