#pragma once
// Brings the substring table in step with the handbook, in the index pass's transaction: terms
// whose record version differs from the table's are read again (headword, origin, section only),
// and the table is written anew when anything changed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "store/CollationRules.h"

namespace store {
class Database;
}

namespace search {

class SubstringTableSync {
 public:
  using KeyVersion = std::pair<std::int32_t, std::int64_t>;

  explicit SubstringTableSync(std::filesystem::path file);
  // `current`: every term's key and record version, in the order of the keys, as the pass read
  // them. Throws store::DatabaseError or std::runtime_error.
  void Run(store::Database& handbook, const std::vector<KeyVersion>& current);

 private:
  std::filesystem::path file_;
  std::optional<store::CollationRules> rules_;
};

}  // namespace search
