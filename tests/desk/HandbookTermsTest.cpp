// The handbook look-ups behind the reader's entries and the favourites' file, on a real database.
#include "desk/HandbookTerms.h"

#include <gtest/gtest.h>

#include <fstream>

#include "desk/FavouritesFile.h"
#include "desk/ReaderData.h"
#include "store/Database.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ansi;
using testing_support::SectionLine;
using testing_support::TermLine;

class HandbookTermsTest : public ::testing::Test {
 protected:
  HandbookTermsTest() {
    database_.Open(testing_support::MakeHandbookDatabase(
                       dir_, {SectionLine(0, "Общие"), SectionLine(1, "Гастроэнтерология"),
                              TermLine(10, "Гастрит   ", "греч.", "x", 1), TermLine(11, "Язва", "", "y", 1),
                              TermLine(12, "язва", "", "z", 0), TermLine(13, "Анемия", "", "w", 0)})
                       .string());
  }

  std::string ReadFile(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing_support::TempDir dir_;
  store::Database database_;
};

TEST_F(HandbookTermsTest, PresentTermsNameTheKeysStillThereWithHeadwordAndCategory) {
  const auto present = desk::PresentTerms(database_, {10, 99, 13, 10});
  ASSERT_EQ(present.size(), 2u);
  EXPECT_EQ(present.at(10).headword, ansi("Гастрит"));
  EXPECT_EQ(present.at(10).section, 1);
  EXPECT_EQ(present.at(13).section, 0);
  EXPECT_FALSE(desk::PresentTermOf(database_, 99).has_value());
}

TEST_F(HandbookTermsTest, KeysOfAHeadwordIgnoreLetterCaseAndBlanks) {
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
  desk::ExportFavourites(file, reader.Favourites());
  EXPECT_EQ(ReadFile(file), "Анемия\nГастрит\n");

  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" "гастрит\r\n\r\nЯзва\nПневмония\nАнемия\n";
  desk::ReaderData other(dir_.path() / "other.sqlite");
  const desk::ImportOutcome outcome = desk::ImportFavourites(file, database_, other);
  EXPECT_EQ(outcome.added, 2);
  EXPECT_EQ(outcome.ambiguous, std::vector<std::string>{ansi("Язва")});
  EXPECT_EQ(outcome.notFound, std::vector<std::string>{ansi("Пневмония")});
  ASSERT_EQ(other.Favourites().size(), 2u);
  EXPECT_EQ(other.Favourites()[1].headword, ansi("Гастрит")) << "the handbook's spelling, not the file's";

  EXPECT_THROW(desk::ImportFavourites(dir_.path() / "missing.txt", database_, other), std::runtime_error);
  EXPECT_THROW(desk::ExportFavourites(dir_.path() / "no" / "such" / "folder.txt", reader.Favourites()),
               std::runtime_error);
}

}  // namespace
