/*
 * Writes and reads one flat file holding every term's upper-cased headword, upper-cased origin and
 * stored headword, and answers substring searches by reading it through. SubstringTableWriter
 * appends each row's texts to the file and its fixed entry to a temporary file. Finish then copies
 * the entries after the texts, rewrites the header with the final counts and byte frequencies, and
 * renames the file into place. SubstringTable::Open checks the mark and the file's size against
 * the header. Scan reads entries in blocks and texts in chunks, skipping ahead by the searched
 * part's rarest byte, and Find checks each candidate against the full pattern and sorts the hits
 * by the collation.
 */
#include "search/SubstringTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "search/LikePattern.h"

namespace search {
namespace {

// All 24 bytes, the zero padding included, are written and compared by Open. A file whose first 24
// bytes differ counts as another format.
constexpr char kMark[24] = "korvand-substrings 2\n";
// mark, count, text bytes, then the rules
constexpr std::size_t kRulesAt = sizeof kMark + 4 + 8;
// then how often each byte occurs in the texts
constexpr std::size_t kHeaderBytes = kRulesAt + 256 + 2 * 256 * 2 + 256 * 8;
// key, section, version, three lengths, NULL marks
constexpr std::size_t kEntryBytes = 4 + 4 + 8 + 2 + 2 + 2 + 1;
// Bits of an entry's mark byte. A row with both columns NULL stores 3.
constexpr unsigned char kHeadwordNull = 1;
constexpr unsigned char kOriginNull = 2;
// Texts read at a time: small enough to stay out of the resident memory for long.
constexpr std::size_t kChunkBytes = 1 << 20;
// 65,536 entries of 23 bytes each, so about 1.5 MB is read per block.
constexpr std::uint32_t kEntriesAtATime = 1 << 16;

// Values go out as their raw bytes in the machine's own order and size, which is how Get reads
// them back.
template <typename T>
void Put(std::vector<char>& out, T value) {
  const auto* bytes = reinterpret_cast<const char*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

template <typename T>
void Put(std::FILE* out, T value) {
  std::fwrite(&value, sizeof value, 1, out);
}

// memcpy rather than a cast, because a field can sit at any offset in the buffer.
template <typename T>
T Get(const char*& in) {
  T value;
  std::memcpy(&value, in, sizeof value);
  in += sizeof value;
  return value;
}

// The order and sizes here must match kHeaderBytes and the order in which Open reads the header
// back.
std::vector<char> HeaderOf(std::uint32_t count, std::uint64_t textBytes, const store::CollationRules& rules,
                           const std::array<std::uint64_t, 256>& frequencies) {
  std::vector<char> header(kMark, kMark + sizeof kMark);
  Put(header, count);
  Put(header, textBytes);
  header.insert(header.end(), rules.upper.begin(), rules.upper.end());
  for (const std::uint16_t weight : rules.primary) Put(header, weight);
  for (const std::uint16_t weight : rules.tertiary) Put(header, weight);
  for (const std::uint64_t frequency : frequencies) Put(header, frequency);
  return header;
}

struct Entry {
  std::int32_t key;
  std::int32_t section;
  std::int64_t version;
  std::uint16_t headword;
  std::uint16_t origin;
  std::uint16_t stored;
  unsigned char marks;

  std::size_t TextBytes() const { return std::size_t{headword} + origin + stored; }
};

Entry ReadEntry(const char* in) {
  Entry entry{};
  entry.key = Get<std::int32_t>(in);
  entry.section = Get<std::int32_t>(in);
  entry.version = Get<std::int64_t>(in);
  entry.headword = Get<std::uint16_t>(in);
  entry.origin = Get<std::uint16_t>(in);
  entry.stored = Get<std::uint16_t>(in);
  entry.marks = static_cast<unsigned char>(*in);
  return entry;
}

// The three texts lie back to back at `text`: upper-cased headword, upper-cased origin, then
// stored headword. The views point into the caller's chunk buffer.
SubstringRow RowOf(const Entry& entry, const char* text) {
  SubstringRow row;
  row.key = entry.key;
  row.section = entry.section;
  row.version = entry.version;
  row.headwordNull = (entry.marks & kHeadwordNull) != 0;
  row.originNull = (entry.marks & kOriginNull) != 0;
  row.upperHeadword = std::string_view(text, entry.headword);
  row.upperOrigin = std::string_view(text + entry.headword, entry.origin);
  row.headword = std::string_view(text + entry.headword + entry.origin, entry.stored);
  return row;
}

class File {
 public:
  explicit File(const std::filesystem::path& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  // pread may return fewer bytes than asked, so the loop reads on until done. End of file (0) or
  // an error (-1) gives false.
  bool Read(std::uint64_t at, char* into, std::size_t bytes) const {
    while (bytes > 0) {
      const ssize_t got = ::pread(descriptor_, into, bytes, static_cast<off_t>(at));
      if (got <= 0) return false;
      into += got;
      at += static_cast<std::uint64_t>(got);
      bytes -= static_cast<std::size_t>(got);
    }
    return true;
  }
  // The descriptor is opened read-only, so moving its offset to the end affects nothing else.
  std::uint64_t Size() const { return static_cast<std::uint64_t>(::lseek(descriptor_, 0, SEEK_END)); }

 private:
  int descriptor_;
};

// Where `part` stands in `text` at or after `from`; `rarest` is the place of its rarest byte.
std::size_t FindFrom(std::string_view text, std::string_view part, std::size_t rarest, std::size_t from) {
  const char byte = part[rarest];
  // Starting at from + rarest keeps each candidate start at or after `from`, and the condition
  // leaves room for the bytes of `part` after its rarest one. Example: part "abc", rarest 2, from
  // 0. The search begins at 2, and a 'c' found at 7 is checked as "abc" starting at 5.
  for (std::size_t at = from + rarest; at + part.size() - rarest <= text.size(); ++at) {
    const void* hit = std::memchr(text.data() + at, byte, text.size() - at);
    if (!hit) break;
    at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    // memchr may land so near the end that the rest of `part` cannot fit, so no later place can
    // match either.
    if (at + part.size() - rarest > text.size()) break;
    if (std::memcmp(text.data() + at - rarest, part.data(), part.size()) == 0) return at - rarest;
  }
  return std::string_view::npos;
}

}  // namespace

// Example: "data/index" and "data/index/" both give "data/index.substrings". A trailing separator
// leaves no filename, so the parent is used instead.
std::filesystem::path SubstringTableFile(const std::filesystem::path& indexFolder) {
  // Beside the folder, not in it: compacting the index replaces the folder.
  std::filesystem::path file = indexFolder;
  if (!file.has_filename()) file = file.parent_path();
  file += ".substrings";
  return file;
}

SubstringTableWriter::SubstringTableWriter(std::filesystem::path file, const store::CollationRules& rules)
    : file_(std::move(file)), temporary_(file_.string() + ".new"), rules_(rules) {
  out_ = std::fopen(temporary_.c_str(), "wb");
  // The entries wait in a file of their own rather than in memory: 23 MB at a million terms.
  entries_ = std::tmpfile();
  if (!out_ || !entries_) {
    if (out_) std::fclose(out_);
    out_ = nullptr;
    throw std::runtime_error("cannot write " + temporary_.string());
  }
  // A placeholder header with zero counts reserves the space, so the texts start at kHeaderBytes.
  // Finish overwrites it.
  const std::vector<char> header = HeaderOf(0, 0, rules_, frequencies_);
  std::fwrite(header.data(), 1, header.size(), out_);
}

// out_ is still open only when Finish was not reached or failed before the rename, so the
// unfinished temporary file is removed.
SubstringTableWriter::~SubstringTableWriter() {
  if (entries_) std::fclose(entries_);
  if (!out_) return;
  std::fclose(out_);
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

void SubstringTableWriter::Add(const SubstringRow& row) {
  // The columns hold at most 250 and 2,000 characters.
  const auto length = [](std::string_view text) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 65535));
  };
  const std::uint16_t headword = length(row.upperHeadword);
  const std::uint16_t origin = length(row.upperOrigin);
  const std::uint16_t stored = length(row.headword);
  std::fwrite(row.upperHeadword.data(), 1, headword, out_);
  std::fwrite(row.upperOrigin.data(), 1, origin, out_);
  std::fwrite(row.headword.data(), 1, stored, out_);
  // Counts the bytes written, not the source sizes, so Open's size check agrees with a length cut
  // to 65,535.
  textBytes_ += std::uint64_t{headword} + origin + stored;
  // The stored headword is counted too: Scan searches all three texts, so the rarest byte must be
  // rare across them all.
  for (const std::string_view text : {row.upperHeadword, row.upperOrigin, row.headword})
    for (const char c : text) ++frequencies_[static_cast<unsigned char>(c)];
  Put(entries_, row.key);
  Put(entries_, row.section);
  Put(entries_, row.version);
  Put(entries_, headword);
  Put(entries_, origin);
  Put(entries_, stored);
  Put(entries_, static_cast<char>((row.headwordNull ? kHeadwordNull : 0) | (row.originNull ? kOriginNull : 0)));
  ++count_;
}

void SubstringTableWriter::Finish() {
  // Entries follow all the texts, in the same order as the texts were written. Scan depends on
  // this order to find a row's texts by adding up lengths.
  std::rewind(entries_);
  char buffer[1 << 16];
  for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, entries_)) > 0;)
    std::fwrite(buffer, 1, got, out_);
  const std::vector<char> header = HeaderOf(count_, textBytes_, rules_, frequencies_);
  std::fseek(out_, 0, SEEK_SET);
  std::fwrite(header.data(), 1, header.size(), out_);
  // The file is flushed and synced to disk before the rename, so the name never points to a file
  // whose bytes are still unwritten.
  const bool written =
      std::fflush(out_) == 0 && !std::ferror(out_) && !std::ferror(entries_) && ::fsync(::fileno(out_)) == 0;
  std::fclose(out_);
  out_ = nullptr;
  if (!written) throw std::runtime_error("cannot write " + temporary_.string());
  // The rename replaces any old table in one step, so a reader that opens the file sees either the
  // old table or the new one whole.
  std::filesystem::rename(temporary_, file_);
}

std::optional<SubstringTable> SubstringTable::Open(const std::filesystem::path& file) {
  const File in(file);
  if (!in.IsOpen()) return std::nullopt;
  std::vector<char> header(kHeaderBytes);
  if (!in.Read(0, header.data(), header.size()) || std::memcmp(header.data(), kMark, sizeof kMark) != 0)
    return std::nullopt;
  SubstringTable table;
  table.file_ = file;
  const char* at = header.data() + sizeof kMark;
  table.count_ = Get<std::uint32_t>(at);
  table.textBytes_ = Get<std::uint64_t>(at);
  for (auto& upper : table.rules_.upper) upper = static_cast<unsigned char>(*at++);
  for (auto& weight : table.rules_.primary) weight = Get<std::uint16_t>(at);
  for (auto& weight : table.rules_.tertiary) weight = Get<std::uint16_t>(at);
  for (auto& frequency : table.frequencies_) frequency = Get<std::uint64_t>(at);
  // Any truncation or extra bytes reject the file. Example: 2 terms with 30 text bytes must make
  // 3,364 + 30 + 2 × 23 = 3,440 bytes.
  if (in.Size() != kHeaderBytes + table.textBytes_ + std::uint64_t{table.count_} * kEntryBytes) return std::nullopt;
  return table;
}

void SubstringTable::Scan(std::string_view part, const std::function<void(const SubstringRow&)>& visit) const {
  const File in(file_);
  if (!in.IsOpen()) throw std::runtime_error("the search table " + file_.string() + " cannot be read");
  std::vector<char> entries;
  std::vector<char> text;
  std::uint64_t textAt = kHeaderBytes;
  // The part is looked for by its rarest byte, which memchr skips to fastest.
  std::size_t rarest = 0;
  // Ties keep the earliest byte. Frequencies come from the whole table, not from the rows being
  // scanned.
  for (std::size_t i = 1; i < part.size(); ++i)
    if (frequencies_[static_cast<unsigned char>(part[i])] < frequencies_[static_cast<unsigned char>(part[rarest])])
      rarest = i;
  for (std::uint32_t block = 0; block < count_; block += kEntriesAtATime) {
    const std::uint32_t blockEnd = std::min<std::uint64_t>(count_, std::uint64_t{block} + kEntriesAtATime);
    entries.resize(std::size_t{blockEnd - block} * kEntryBytes);
    // Entries start after the header and all the texts, at 23 bytes per row.
    if (!in.Read(kHeaderBytes + textBytes_ + std::uint64_t{block} * kEntryBytes, entries.data(), entries.size()))
      throw std::runtime_error("the search table " + file_.string() + " is damaged");
    const auto entryOf = [&](std::uint32_t row) { return ReadEntry(&entries[std::size_t{row - block} * kEntryBytes]); };
    std::uint32_t row = block;
    while (row < blockEnd) {
      // As many rows as fit the chunk, one at least.
      std::uint32_t end = row;
      std::size_t bytes = 0;
      // Rows are added while their texts fit in kChunkBytes. The first row is always taken, so a
      // row with larger texts is read alone.
      while (end < blockEnd) {
        const std::size_t next = entryOf(end).TextBytes();
        if (end > row && bytes + next > kChunkBytes) break;
        bytes += next;
        ++end;
      }
      text.resize(bytes);
      // textAt follows the texts in row order, because texts and entries share the same order. A
      // chunk that would run past the texts area means the lengths are damaged.
      if (textAt + bytes > kHeaderBytes + textBytes_ || !in.Read(textAt, text.data(), bytes))
        throw std::runtime_error("the search table " + file_.string() + " is damaged");
      const std::string_view chunk(text.data(), bytes);
      std::size_t rowStart = 0;
      while (row < end) {
        // With a part, the chunk is searched from the current row's texts onward. A find may lie
        // in any of the three texts, or straddle two rows, so a visited row is only a candidate.
        // With no part, every row is visited.
        if (!part.empty()) {
          const std::size_t found = FindFrom(chunk, part, rarest, rowStart);
          if (found == std::string_view::npos) break;
          // On to the row the find falls in.
          for (std::size_t length = entryOf(row).TextBytes(); rowStart + length <= found;
               length = entryOf(row).TextBytes()) {
            rowStart += length;
            ++row;
          }
        }
        const Entry entry = entryOf(row);
        visit(RowOf(entry, text.data() + rowStart));
        rowStart += entry.TextBytes();
        ++row;
      }
      // A failed find leaves `row` short of `end`, since no later row in this chunk holds the
      // part.
      row = end;
      textAt += bytes;
    }
  }
}

void SubstringTable::ForEach(const std::function<void(const SubstringRow&)>& visit) const { Scan({}, visit); }

std::vector<SubstringHit> SubstringTable::Find(std::string_view pattern) const {
  // The statement's comparison: the text anywhere in either column.
  const LikePattern like("%" + std::string(pattern) + "%");
  std::vector<SubstringHit> hits;
  // Only rows holding the pattern's longest literal are visited, and each one is then matched
  // against the full pattern on the upper-cased columns.
  Scan(like.LongestLiteral(), [&](const SubstringRow& row) {
    if ((!row.headwordNull && like.Matches(row.upperHeadword)) || (!row.originNull && like.Matches(row.upperOrigin)))
      hits.push_back({row.key, row.section, std::string(row.headword), row.headwordNull});
  });
  // Keys in order already: equal headwords keep it. NULL comes first.
  std::stable_sort(hits.begin(), hits.end(), [&](const SubstringHit& a, const SubstringHit& b) {
    // True only when `a` is NULL and `b` is not. Two NULL headwords compare equal, so they too
    // keep their key order.
    if (a.headwordNull || b.headwordNull) return a.headwordNull && !b.headwordNull;
    return rules_.Before(a.headword, b.headword);
  });
  return hits;
}

}  // namespace search
