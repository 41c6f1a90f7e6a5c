// Readers type the abbreviations doctors write: a headword of several words is found by its
// initials, in either keyboard layout, below a headword that is the abbreviation itself; an
// abbreviation an article gives in parentheses finds that article.
#include <gtest/gtest.h>

#include "search/Abbreviations.h"
#include "search/SearchHit.h"
#include "tests/search/SearchTesting.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/TempDir.h"
#include "text/Cp1251.h"

namespace {

using search_testing::Find;

const std::vector<std::string> kLines = {
    R"(insert into SECTIONS (SECTION_UID, SECTION_NAME) values (0, "Общие термины");)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (1, "Синдром раздраженного кишечника", "", "Функциональное расстройство кишечника.", 0);)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (2, "Диффузный токсический зоб", "", "Болезнь щитовидной железы.", 0);)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (3, "ДТЗ", "", "См. Диффузный токсический зоб.", 0);)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (4, "Мерцательная аритмия", "", "Иначе <i>фибрилляция предсердий</i> (ФП): беспорядочные сокращения.", 0);)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (5, "Мастопатия", "", "Разрастание ткани молочной железы.", 0);)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (6, "Гастрит", "", "Воспаление (острое или хроническое).", 0);)",
};

class Abbreviations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new testing_support::TempDir;
    index = dir->path() / "index";
    search_testing::SyncOnce(testing_support::MakeHandbookDatabase(*dir, kLines), index);
  }
  static void TearDownTestSuite() { delete dir; }
  static testing_support::TempDir* dir;
  static std::filesystem::path index;
};
testing_support::TempDir* Abbreviations::dir = nullptr;
std::filesystem::path Abbreviations::index;

TEST_F(Abbreviations, FindTheirTermFirstHoweverTyped) {
  const struct {
    const char* typed;
    int first;
  } cases[] = {
      {"СРК", 1}, {"срк", 1}, {"CHR", 1}, {"chr", 1},  // initials, both layouts, either case
      {"ФП", 4},  {"фп", 4},  {"AG", 4},               // given in parentheses ("AG" is "ФП" in the other layout)
      {"ДТЗ", 3}, {"LNP", 3},                          // a headword that is the abbreviation comes first
  };
  for (const auto& each : cases) {
    const auto hits = Find(index, each.typed);
    ASSERT_FALSE(hits.empty()) << each.typed;
    EXPECT_EQ(hits[0].key, each.first) << each.typed;
  }
  const auto dtz = Find(index, "ДТЗ");
  ASSERT_GE(dtz.size(), 2u);
  EXPECT_EQ(dtz[1].key, 2);
  EXPECT_EQ(dtz[1].place, search::HitPlace::Abbreviation);
}

TEST_F(Abbreviations, InSmallLettersComeAfterHeadwordsThatBeginWithTheText) {
  // "ма": the start of "Мастопатия" and the initials of "Мерцательная аритмия".
  const auto small = Find(index, "ма");
  ASSERT_GE(small.size(), 2u);
  EXPECT_EQ(small[0].key, 5);
  EXPECT_EQ(small[1].key, 4);
  const auto capitals = Find(index, "МА");
  ASSERT_GE(capitals.size(), 2u);
  EXPECT_EQ(capitals[0].key, 4);
  EXPECT_EQ(capitals[1].key, 5);
}

TEST(AbbreviationsOf, HeadwordsAndArticles) {
  using text::Utf8ToCp1251;
  EXPECT_EQ(search::HeadwordInitials(Utf8ToCp1251("синдром раздраженного кишечника")), Utf8ToCp1251("срк"));
  EXPECT_EQ(search::HeadwordInitials(Utf8ToCp1251("гастрит")), "");
  EXPECT_EQ(search::HeadwordInitials(Utf8ToCp1251("гастрит 12")), "");
  EXPECT_EQ(search::ParenthesisedAbbreviations(Utf8ToCp1251("болезнь (ЖКБ), (острое), (А), (ЭКГ и ЭхоКГ) (ЖКБ)")),
            std::vector<std::string>{Utf8ToCp1251("жкб")});
  EXPECT_TRUE(search::MayBeAbbreviation(Utf8ToCp1251("срк")));
  EXPECT_FALSE(search::MayBeAbbreviation(Utf8ToCp1251("с")));
  EXPECT_FALSE(search::MayBeAbbreviation("b12"));
}

}  // namespace
