#pragma once
// Every term's headword and origin as the search statement compares them (upper-cased by the
// engine's own rules), with the headword as stored, in one file beside the index: the result
// list's search reads it through instead of asking the engine to scan the handbook.
//
// The file: a header (mark, counts, the collation's rules, how often each byte occurs), then per term its texts
// (upper-cased headword, upper-cased origin, stored headword) one after another, then per term a fixed entry (key,
// section, record version, lengths, NULL marks), in the order of the keys.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/CollationRules.h"

namespace search {

struct SubstringRow {
  std::int32_t key = 0;
  std::int32_t section = 0;
  std::int64_t version = 0;
  bool headwordNull = false;
  bool originNull = false;
  std::string_view upperHeadword;
  std::string_view upperOrigin;
  std::string_view headword;  // as stored, trailing blanks kept
};

struct SubstringHit {
  std::int32_t key = 0;
  std::int32_t section = 0;
  std::string headword;  // as stored
  bool headwordNull = false;
};

// The table of a handbook's index folder.
std::filesystem::path SubstringTableFile(const std::filesystem::path& indexFolder);

// Writes a table anew: rows in the order of their keys, then Finish, which puts it in place.
class SubstringTableWriter {
 public:
  SubstringTableWriter(std::filesystem::path file, const store::CollationRules& rules);
  ~SubstringTableWriter();
  SubstringTableWriter(const SubstringTableWriter&) = delete;
  SubstringTableWriter& operator=(const SubstringTableWriter&) = delete;

  void Add(const SubstringRow& row);
  void Finish();

 private:
  std::filesystem::path file_;
  std::filesystem::path temporary_;
  std::FILE* out_ = nullptr;
  std::FILE* entries_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint64_t textBytes_ = 0;
  store::CollationRules rules_;
  std::array<std::uint64_t, 256> frequencies_{};
};

// Reads a table; every call reads the file anew, so a table replaced meanwhile is seen whole.
class SubstringTable {
 public:
  // None when the file is missing, damaged or of another format.
  static std::optional<SubstringTable> Open(const std::filesystem::path& file);

  const store::CollationRules& Rules() const { return rules_; }
  std::uint32_t Count() const { return count_; }
  // Each row in the order of the keys; the row's texts live until the call returns. Throws
  // std::runtime_error when the file turns out damaged.
  void ForEach(const std::function<void(const SubstringRow&)>& visit) const;
  // The terms whose headword or origin, upper-cased, is `like` the pattern (upper-cased by the
  // caller as the statement is), ordered as `order by` the headword orders them.
  std::vector<SubstringHit> Find(std::string_view pattern) const;

 private:
  // Each row whose texts hold `part` (every row when it is empty).
  void Scan(std::string_view part, const std::function<void(const SubstringRow&)>& visit) const;

  std::filesystem::path file_;
  store::CollationRules rules_;
  std::array<std::uint64_t, 256> frequencies_{};
  std::uint32_t count_ = 0;
  std::uint64_t textBytes_ = 0;
};

}  // namespace search
