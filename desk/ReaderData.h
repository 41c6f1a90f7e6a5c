#pragma once
// The reader's own data for one handbook: the articles shown lately (newest first, with the time)
// and the favourites, kept by term key. Texts are Windows-1251 here; the file keeps UTF-8.
//
// The file belongs to the reader: a missing one starts empty, a damaged one is set aside under
// a new name (never overwritten) and a new one is started, one that cannot be written (a folder
// or file read only) is read into memory and shown, the run's changes kept until its end only.
// Nothing here shows a message or throws: a write that fails costs that entry only; Notice says
// what the reader should be told once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/DateTime.h"

namespace desk {

class SqliteFile;

struct HistoryEntry {
  std::int32_t key = 0;
  std::string headword;
  text::DateTime shownAt = 0;
};

struct Favourite {
  std::int32_t key = 0;
  std::string headword;
};

class ReaderData {
 public:
  static constexpr int kHistoryLength = 500;

  explicit ReaderData(std::filesystem::path file);
  ~ReaderData();
  ReaderData(const ReaderData&) = delete;
  ReaderData& operator=(const ReaderData&) = delete;

  const std::filesystem::path& File() const { return file_; }
  // Where a damaged file was put aside at opening; empty when nothing was.
  const std::filesystem::path& SetAside() const { return setAside_; }
  // Whether this run's changes reach the file.
  bool Kept() const { return kept_; }
  // What the reader is to be told once about the file (Windows-1251): where a damaged one went,
  // or that changes will not be kept; empty when nothing.
  std::string Notice() const;

  // An article shown in a card: it becomes the newest entry (an earlier entry of it goes).
  void RecordShown(std::int32_t key, std::string_view headword, text::DateTime at);
  std::vector<HistoryEntry> History() const;
  void ClearHistory();

  bool IsFavourite(std::int32_t key) const;
  void SetFavourite(std::int32_t key, std::string_view headword, bool on);
  // Marks them all in one write; false, none marked, when it failed.
  bool AddFavourites(const std::vector<Favourite>& favourites);
  // Sorted by headword, letter case aside.
  std::vector<Favourite> Favourites() const;

  // The handbook's present headwords of some keys: stored entries follow a renamed term.
  void Rename(const std::map<std::int32_t, std::string>& headwords);

  // Called after every change until unsubscribed with the number returned.
  int Subscribe(std::function<void()> listener);
  void Unsubscribe(int subscription);

 private:
  void Open();
  bool OpenReadOnlyCopy();
  // Runs `work` as one transaction; false when it failed and was undone.
  bool Write(const std::function<void()>& work);
  void Changed();

  std::filesystem::path file_;
  std::filesystem::path setAside_;
  bool kept_ = true;
  std::unique_ptr<SqliteFile> sqlite_;
  std::map<int, std::function<void()>> listeners_;
  int nextSubscription_ = 1;
};

// The file of the reader's data for the handbook database `handbookFile`, in `dataFolder`: one
// per handbook, named after the handbook's full path.
std::filesystem::path ReaderDataFile(const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& handbookFile);

// Sorts entries by headword as the favourites are shown: letter case aside, then as stored.
bool HeadwordBefore(std::string_view left, std::string_view right);

}  // namespace desk
