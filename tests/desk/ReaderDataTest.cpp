// The reader's history and favourites in their file: order, limits, renames, and a damaged or
// missing file.
#include "desk/ReaderData.h"
#include "desk/SqliteFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <vector>

#include "tests/support/Ansi.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ansi;

// Keeps the order History() returns, which the tests below show to be newest first.
std::vector<std::int32_t> HistoryKeys(const desk::ReaderData& reader) {
  std::vector<std::int32_t> keys;
  for (const auto& entry : reader.History()) keys.push_back(entry.key);
  return keys;
}

std::vector<std::string> FavouriteHeadwords(const desk::ReaderData& reader) {
  std::vector<std::string> headwords;
  for (const auto& favourite : reader.Favourites()) headwords.push_back(favourite.headword);
  return headwords;
}

// The "reader" subfolder does not exist beforehand, so opening must create it before anything can
// be kept across openings.
class ReaderDataTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_.path() / "reader" / "handbook.sqlite"; }
  testing_support::TempDir dir_;
};

// Key 1 is shown twice: history holds one entry per key, moved to the front with its latest time
// of 100.75. SetAside stays empty because nothing was damaged.
TEST_F(ReaderDataTest, HistoryIsNewestFirstOnceAnArticleAndKeptAcrossOpenings) {
  {
    desk::ReaderData reader(File());
    EXPECT_TRUE(reader.History().empty()) << "a missing file starts empty";
    reader.RecordShown(1, ansi("Гастрит"), 100.25);
    reader.RecordShown(2, ansi("Язва"), 100.5);
    reader.RecordShown(1, ansi("Гастрит"), 100.75);
    EXPECT_EQ(HistoryKeys(reader), (std::vector<std::int32_t>{1, 2}));
  }
  desk::ReaderData reopened(File());
  const auto history = reopened.History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].headword, ansi("Гастрит"));
  EXPECT_DOUBLE_EQ(history[0].shownAt, 100.75);
  EXPECT_EQ(reopened.SetAside(), std::filesystem::path());
  reopened.ClearHistory();
  // A fresh object on the same file sees the cleared history, so clearing is written through.
  EXPECT_TRUE(desk::ReaderData(File()).History().empty());
}

TEST_F(ReaderDataTest, HistoryKeepsTheLatestFiveHundred) {
  desk::ReaderData reader(File());
  // Keys run from 1 to kHistoryLength + 20, each shown at a time equal to its key. The 20 oldest,
  // keys 1 to 20, are dropped, which leaves key 21 last.
  for (int key = 1; key <= desk::ReaderData::kHistoryLength + 20; ++key) reader.RecordShown(key, "t", key);
  const auto keys = HistoryKeys(reader);
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(desk::ReaderData::kHistoryLength));
  EXPECT_EQ(keys.front(), desk::ReaderData::kHistoryLength + 20);
  EXPECT_EQ(keys.back(), 21);
}

TEST_F(ReaderDataTest, FavouritesAreSortedByHeadwordAndFollowARename) {
  desk::ReaderData reader(File());
  int told = 0;
  // `told` counts notifications: six additions and one removal make 7 before the rename.
  const int subscription = reader.Subscribe([&told] { ++told; });
  for (const auto& [key, headword] : std::vector<std::pair<int, std::string>>{
           {1, "язва"}, {2, "Ёж"}, {3, "Абсцесс"}, {4, "Жаба"}, {5, "Ежевика"}, {6, "bacillus"}})
    reader.SetFavourite(key, ansi(headword), true);
  // The order ignores letter case, puts Latin before Cyrillic, and places Ё between Е and Ж
  // (Ежевика, Ёж, Жаба).
  EXPECT_EQ(FavouriteHeadwords(reader), (std::vector<std::string>{"bacillus", ansi("Абсцесс"), ansi("Ежевика"),
                                                                  ansi("Ёж"), ansi("Жаба"), ansi("язва")}));
  EXPECT_TRUE(reader.IsFavourite(4));
  reader.SetFavourite(4, "", false);
  EXPECT_FALSE(reader.IsFavourite(4));
  EXPECT_EQ(told, 7);

  reader.RecordShown(1, ansi("язва"), 1);
  // Key 3 keeps its headword, yet the whole rename notifies once. RecordShown adds one more, which
  // brings `told` to 9, and ClearHistory after unsubscribing adds nothing.
  reader.Rename({{1, ansi("Язва желудка")}, {3, ansi("Абсцесс")}});
  EXPECT_EQ(reader.History().front().headword, ansi("Язва желудка"));
  EXPECT_EQ(FavouriteHeadwords(reader).back(), ansi("Язва желудка"));
  reader.Unsubscribe(subscription);
  reader.ClearHistory();
  EXPECT_EQ(told, 9) << "the record and the rename told; nothing after unsubscribing";
}

// Garbage, a file of another program, a database of another shape: each is put aside under a new
// name, never overwritten, and a fresh file is started.
TEST_F(ReaderDataTest, ADamagedFileIsSetAsideAndANewOneStarted) {
  // A real file of 299 favourites of 200 bytes each, cut to half its size.
  std::string truncated;
  {
    const auto whole = dir_.path() / "whole.sqlite";
    desk::ReaderData reader(whole);
    for (int key = 1; key < 300; ++key) reader.SetFavourite(key, std::string(200, 'x'), true);
  }
  {
    std::ifstream in(dir_.path() / "whole.sqlite", std::ios::binary);
    truncated = std::string(std::istreambuf_iterator<char>(in), {});
    truncated.resize(truncated.size() / 2);
  }
  // Plain text, a SQLite header followed by filler, and the truncated file.
  const std::vector<std::string> damaged = {
      std::string("not a database at all\n"),
      std::string("SQLite format 3") + '\0' + std::string(200, '\x7f'),
      truncated,
  };
  // The earlier aside files stay in the folder, so the first takes ".damaged" and later rounds
  // take ".damaged-2" and ".damaged-3". Each holds the damaged bytes unchanged.
  int round = 0;
  for (const std::string& content : damaged) {
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File(), std::ios::binary) << content;
    desk::ReaderData reader(File());
    ++round;
    const std::filesystem::path aside =
        File().string() + (round == 1 ? ".damaged" : ".damaged-" + std::to_string(round));
    EXPECT_EQ(reader.SetAside(), aside) << content;
    EXPECT_NE(reader.Notice().find(aside.string()), std::string::npos) << "the reader is told where it went";
    EXPECT_TRUE(reader.Kept());
    std::ifstream kept(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), content);
    reader.RecordShown(7, "t", 1);
    EXPECT_EQ(desk::ReaderData(File()).History().size(), 1u) << "the new file keeps what comes";
    // Removes the new file with its WAL and SHM companions so the next round opens only the
    // damaged content. The aside files are kept, so the numbering continues.
    for (const char* companion : {"", "-wal", "-shm"}) std::filesystem::remove(File().string() + companion);
  }
}

// A valid SQLite file with a history table of other columns is set aside too, and its row stays
// readable there.
TEST_F(ReaderDataTest, AFileOfAnotherShapeCountsAsDamaged) {
  std::filesystem::create_directories(File().parent_path());
  {
    desk::SqliteFile other(File());
    other.Execute("create table history (x integer); insert into history values (42)");
  }
  desk::ReaderData reader(File());
  EXPECT_EQ(reader.SetAside(), File().string() + ".damaged");
  reader.RecordShown(1, "t", 1);
  EXPECT_EQ(HistoryKeys(reader), std::vector<std::int32_t>{1});
  desk::SqliteFile aside(reader.SetAside());
  desk::SqliteStatement kept(aside, "select x from history");
  ASSERT_TRUE(kept.Step());
  EXPECT_EQ(kept.Integer(0), 42);
}

TEST_F(ReaderDataTest, AnUnwritableFolderStillKeepsTheRunsData) {
  // A regular file stands where the folder must go, so the folder can never be created.
  const std::filesystem::path blocked = dir_.path() / "blocked";
  std::ofstream(blocked) << "a file where the folder should be";
  desk::ReaderData reader(blocked / "reader.sqlite");
  reader.RecordShown(3, "t", 1);
  EXPECT_EQ(HistoryKeys(reader), std::vector<std::int32_t>{3});
  EXPECT_FALSE(reader.Kept());
  EXPECT_NE(reader.Notice().find(ansi("не сохранится")), std::string::npos) << "nothing dropped unsaid";
}

// The folder and the file made read-only for this process: by their modes and, since the superuser
// writes anywhere, by acting as "nobody" meanwhile (who may pass through the test's folder).
class ReadOnlyForThisProcess {
 public:
  // Strips write permission from the file and its folder. The top folder keeps execute permission
  // for others so that the switched user can still reach the file.
  ReadOnlyForThisProcess(const std::filesystem::path& top, const std::filesystem::path& file) : top_(top), file_(file) {
    namespace fs = std::filesystem;
    fs::permissions(top_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Permission bits do not bind the superuser, so a root run switches its effective user.
    // switched_ is set only if seteuid succeeds.
    if (geteuid() == 0) switched_ = seteuid(kNobody) == 0;
  }
  // Root is restored before the modes are reset, since the switched user cannot change the modes
  // of files it does not own. Write permission comes back so the temporary folder can be removed.
  ~ReadOnlyForThisProcess() {
    if (switched_) EXPECT_EQ(seteuid(0), 0);
    namespace fs = std::filesystem;
    fs::permissions(file_.parent_path(), fs::perms::owner_all);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(top_, fs::perms::owner_all);
  }

 private:
  static constexpr uid_t kNobody = 65534;
  std::filesystem::path top_;
  std::filesystem::path file_;
  bool switched_ = false;
};

// A data folder the reader may not write: the stored history and favourites are read and shown,
// the run's changes live until its end, the reader is told so, and the file stays as it was.
TEST_F(ReaderDataTest, AReadOnlyFileIsReadAndShownAndLeftAsItWas) {
  {
    desk::ReaderData reader(File());
    reader.RecordShown(1, ansi("Гастрит"), 100.25);
    reader.RecordShown(2, ansi("Язва"), 100.5);
    reader.SetFavourite(2, ansi("Язва"), true);
  }
  {
    // The scope ends before `again` is opened, so the modes are restored by then.
    const ReadOnlyForThisProcess readOnly(dir_.path(), File());
    desk::ReaderData reader(File());
    EXPECT_EQ(HistoryKeys(reader), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(FavouriteHeadwords(reader), std::vector<std::string>{ansi("Язва")});
    EXPECT_FALSE(reader.Kept());
    // A file that can only be read is not damaged, so nothing is set aside.
    EXPECT_TRUE(reader.SetAside().empty());
    EXPECT_NE(reader.Notice().find(ansi("не сохранится")), std::string::npos);
    reader.SetFavourite(1, ansi("Гастрит"), true);
    EXPECT_EQ(FavouriteHeadwords(reader), (std::vector<std::string>{ansi("Гастрит"), ansi("Язва")}))
        << "kept for the run";
  }
  // After the restore, the favourite added in the read-only run is gone, and no ".damaged" file
  // was made.
  desk::ReaderData again(File());
  EXPECT_EQ(FavouriteHeadwords(again), std::vector<std::string>{ansi("Язва")});
  EXPECT_EQ(HistoryKeys(again), (std::vector<std::int32_t>{2, 1}));
  EXPECT_TRUE(again.Kept());
  EXPECT_TRUE(again.Notice().empty());
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".damaged"));
}

TEST(ReaderDataFileTest, OneFilePerHandbookInTheDataFolder) {
  const std::filesystem::path data = "/home/reader/.local/share/Korvand/Tessaly/";
  // The file lies under data/"reader". Paths that normalise to the same handbook give the same
  // file, and different handbooks give different files.
  const auto first = desk::ReaderDataFile(data, "/opt/a/DB/HANDBOOK.GDB");
  EXPECT_EQ(first.parent_path(), data / "reader");
  EXPECT_EQ(first, desk::ReaderDataFile(data, "/opt/a/DB/../DB/HANDBOOK.GDB"));
  EXPECT_NE(first, desk::ReaderDataFile(data, "/opt/b/DB/HANDBOOK.GDB"));
}

}  // namespace
