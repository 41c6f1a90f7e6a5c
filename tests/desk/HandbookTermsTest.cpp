// The handbook look-ups behind the reader's entries and the favourites' file, on a real database.
#include "desk/HandbookTerms.h"

#include <gtest/gtest.h>

#include <fstream>

#include "desk/FavouritesFile.h"
#include "desk/FavouritesImport.h"
#include "desk/ReaderData.h"
#include "store/Database.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/TempDir.h"
#include "text/Cp1251.h"

namespace {

using testing_support::ansi;
using testing_support::SectionLine;
using testing_support::TermLine;

// Builds a fresh handbook per test with two categories and four terms: the headword of key 10
// carries trailing blanks, and keys 11 and 12 spell the same headword in different letter case and
// in different categories, so the look-ups below can be checked for trimming and case folding.
class HandbookTermsTest : public ::testing::Test {
 protected:
  HandbookTermsTest() {
    // Keys 10 and 11 go to category 1 and keys 12 and 13 to category 0; the database is opened on
    // the path that MakeHandbookDatabase returns.
    database_.Open(testing_support::MakeHandbookDatabase(
                       dir_, {SectionLine(0, "Общие"), SectionLine(1, "Гастроэнтерология"),
                              TermLine(10, "Гастрит   ", "греч.", "x", 1), TermLine(11, "Язва", "", "y", 1),
                              TermLine(12, "язва", "", "z", 0), TermLine(13, "Анемия", "", "w", 0)})
                       .string());
  }

  // Read in binary mode so that line endings and encoding bytes can be compared exactly.
  std::string ReadFile(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Declared before database_, so the folder outlives the open database when the fixture is
  // destroyed.
  testing_support::TempDir dir_;
  store::Database database_;
};

TEST_F(HandbookTermsTest, PresentTermsNameTheKeysStillThereWithHeadwordAndCategory) {
  // Key 99 does not exist and key 10 is asked twice, yet the map has two entries: absent keys are
  // dropped and repeats merge. The headword of key 10 comes back without its trailing blanks.
  const auto present = desk::PresentTerms(database_, {10, 99, 13, 10});
  ASSERT_EQ(present.size(), 2u);
  EXPECT_EQ(present.at(10).headword, ansi("Гастрит"));
  EXPECT_EQ(present.at(10).section, 1);
  EXPECT_EQ(present.at(13).section, 0);
  EXPECT_FALSE(desk::PresentTermOf(database_, 99).has_value());
}

TEST_F(HandbookTermsTest, KeysOfAHeadwordIgnoreLetterCaseAndBlanks) {
  // Blanks and letter case are ignored, and "ЯЗВА" finds both 11 and 12 in ascending order across
  // categories. A prefix, an empty string and a quoted headword find nothing.
  const struct {
    const char* headword;
    std::vector<std::int32_t> keys;
  } cases[] = {{"  гастрит ", {10}}, {"ЯЗВА", {11, 12}}, {"Гастр", {}}, {"", {}}, {"\"Язва\"", {}}};
  for (const auto& c : cases) EXPECT_EQ(desk::KeysOfHeadword(database_, ansi(c.headword)), c.keys) << c.headword;
}

TEST_F(HandbookTermsTest, FavouritesGoToAFileAndComeBackListingWhatDidNotMatchOne) {
  desk::ReaderData reader(dir_.path() / "reader.sqlite");
  reader.SetFavourite(13, ansi("Анемия"), true);
  reader.SetFavourite(10, ansi("Гастрит"), true);
  const auto file = dir_.path() / "favourites.txt";
  // The headwords are stored in Windows-1251 but compared below with UTF-8 text, one per line
  // ending in "\n".
  desk::ExportFavourites(file, reader.Favourites());
  EXPECT_EQ(ReadFile(file), "Анемия\nГастрит\n");

  // A UTF-8 byte-order mark, CRLF endings and an empty line; the lower-case "гастрит" still
  // matches key 10.
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" "гастрит\r\n\r\nЯзва\nПневмония\nАнемия\n";
  desk::ReaderData other(dir_.path() / "other.sqlite");
  other.SetFavourite(13, ansi("Анемия"), true);
  // Each line lands in one group. Анемия is already a favourite of `other`, Язва matches two keys,
  // and Пневмония matches none.
  const desk::ImportOutcome outcome = desk::ImportFavourites(file, database_, other);
  EXPECT_EQ(outcome.added, std::vector<std::string>{ansi("Гастрит")}) << "the handbook's spelling, not the file's";
  EXPECT_EQ(outcome.alreadyPresent, std::vector<std::string>{ansi("Анемия")});
  EXPECT_EQ(outcome.ambiguous, std::vector<std::string>{ansi("Язва")});
  EXPECT_EQ(outcome.notFound, std::vector<std::string>{ansi("Пневмония")});
  ASSERT_EQ(other.Favourites().size(), 2u);
  EXPECT_EQ(other.Favourites()[1].headword, ansi("Гастрит"));

  // A missing source file raises FavouritesError, while an export into a folder that does not
  // exist raises std::runtime_error.
  EXPECT_THROW(desk::ImportFavourites(dir_.path() / "missing.txt", database_, other), desk::FavouritesError);
  EXPECT_THROW(desk::ExportFavourites(dir_.path() / "no" / "such" / "folder.txt", reader.Favourites()),
               std::runtime_error);
}

// Lines in UTF-8 and in Windows-1251 in one file, a headword twice in either case: each line read
// in its own encoding, each headword taken once.
TEST_F(HandbookTermsTest, AnImportReadsEachLineInItsOwnEncoding) {
  const auto file = dir_.path() / "mixed.txt";
  std::ofstream(file, std::ios::binary) << "Гастрит\n" << ansi("Анемия") << "\r\n\t" << ansi("АНЕМИЯ") << " \n";
  desk::ReaderData reader(dir_.path() / "reader.sqlite");
  const desk::ImportOutcome outcome = desk::ImportFavourites(file, database_, reader);
  EXPECT_EQ(outcome.added, (std::vector<std::string>{ansi("Гастрит"), ansi("Анемия")}));
  EXPECT_TRUE(outcome.notFound.empty());
  EXPECT_EQ(reader.Favourites().size(), 2u);
}

// A file that is no list of headwords is refused as a whole, with a Russian message naming the
// line; the good lines before the bad one are not added either.
TEST_F(HandbookTermsTest, AFileThatIsNoListOfHeadwordsIsRefusedWholeNamingTheLine) {
  const struct {
    const char* name;
    std::string content;
    const char* says;
  } cases[] = {
      {"a line longer than a headword", "Гастрит\nАнемия\n" + std::string(251, 'x') + "\n", "Строка 3 файла"},
      {"a headword of the longest length then a longer UTF-8 one", "Гастрит\n" + std::string(250, 'y') + "\n" +
           [] { std::string line; for (int i = 0; i < 126; ++i) line += "яя"; return line; }(), "Строка 3 файла"},
      {"binary", "Гастрит\n" + std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "Строка 2 файла"},
      {"over 1 MiB", "Гастрит\n" + std::string(std::size_t{1} << 20, '\n'), "больше 1 МБ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir_.path() / "refused.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
    desk::ReaderData reader(dir_.path() / "refused.sqlite");
    try {
      desk::ImportFavourites(file, database_, reader);
      ADD_FAILURE() << "taken";
    } catch (const desk::FavouritesError& error) {
      // The message must name the line or the size, say the favourites were left unchanged, and
      // not pass on the database's own "Dynamic SQL" error text.
      const std::string said = error.what();
      EXPECT_NE(said.find(ansi(c.says)), std::string::npos) << text::Cp1251ToUtf8(said);
      EXPECT_NE(said.find(ansi("Избранное не изменено.")), std::string::npos) << text::Cp1251ToUtf8(said);
      EXPECT_EQ(said.find("Dynamic SQL"), std::string::npos);
    }
    // Even the valid lines before the refused one were not added.
    EXPECT_TRUE(reader.Favourites().empty());
  }
}

// Each group header carries its count. With 31 names not found, n1 to n30 are listed and followed
// by "…", and n31 is left out. An empty outcome gives a single sentence.
TEST(ImportReport, ListsEachGroupWithAtMostThirtyNames) {
  desk::ImportOutcome outcome;
  outcome.added = {ansi("Гастрит")};
  for (int i = 1; i <= 31; ++i) outcome.notFound.push_back("n" + std::to_string(i));
  const std::string report = text::Cp1251ToUtf8(desk::ImportReport(outcome));
  EXPECT_EQ(report.substr(0, report.find("n1\n")),
            "Добавлено в избранное (1):\nГастрит\n\nНет статьи с таким заголовком (31):\n");
  EXPECT_NE(report.find("\nn30\n…"), std::string::npos) << report;
  EXPECT_EQ(report.find("n31"), std::string::npos) << report;
  EXPECT_EQ(text::Cp1251ToUtf8(desk::ImportReport({})), "В файле нет ни одного заголовка.");
}

}  // namespace
