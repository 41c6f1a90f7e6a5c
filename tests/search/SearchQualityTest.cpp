// What a reader finds in the demo handbook however the term is typed: a table of queries of each
// kind with the article that must come first and, where the order matters, the ranking.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/search/SearchTesting.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/TempDir.h"
#include "text/Cp1251.h"

namespace {

using search_testing::Find;
using search_testing::Headwords;
using Words = std::vector<std::string>;

class SearchQuality : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new testing_support::TempDir;
    const auto handbook = testing_support::MakeDemoHandbookDatabase(*dir);
    index = dir->path() / "index";
    search_testing::SyncOnce(handbook, index);
  }
  static void TearDownTestSuite() { delete dir; }
  static testing_support::TempDir* dir;
  static std::filesystem::path index;
};
testing_support::TempDir* SearchQuality::dir = nullptr;
std::filesystem::path SearchQuality::index;

TEST_F(SearchQuality, TheIntendedArticleComesFirst) {
  struct Case {
    const char* kind;
    const char* typed;
    const char* first;
  } cases[] = {
      {"exact", "Гастрит", "Гастрит"},
      {"case", "ГАСТРИТ", "Гастрит"},
      {"ё", "отёк", "Отек"},
      {"word form", "гастрита", "Гастрит"},
      {"word form", "стенокардию", "Стенокардия"},
      {"word form", "инфаркта миокарда", "Инфаркт миокарда"},
      {"word form", "пневмонии", "Пневмония"},
      {"word form, ё", "отёка", "Отек"},
      {"typing mistake", "холицистит", "Холецистит"},
      {"typing mistake", "пневмания", "Пневмония"},
      {"two mistakes", "гипатамегалия", "Гепатомегалия"},
      {"typing mistake", "калит", "Колит"},
      {"layout", "ufcnhbn", "Гастрит"},
      {"layout", "rfnfhfrnf", "Катаракта"},
      {"layout, Latin headword", "ышегы штмукыгы", "Situs inversus"},
      {"transliteration", "gastrit", "Гастрит"},
      {"transliteration", "katarakta", "Катаракта"},
      {"transliteration", "pnevmoniya", "Пневмония"},
      {"Latin headword", "pylori", "Helicobacter pylori"},
      {"Latin headword", "angina pectoris", "Angina pectoris"},
      {"headword start", "гастроэз", "Гастроэзофагеальная рефлюксная болезнь"},
      {"as typed, one letter", "ц", "Целиакия"},
      {"word inside a headword", "астма", "Бронхиальная астма"},
      {"word inside a headword", "паркинсона", "Болезнь Паркинсона"},
      {"origin", "водопад", "Катаракта"},
      {"origin, Latin", "katarrhaktes", "Катаракта"},
      {"article phrase", "помутнение хрусталика", "Катаракта"},
      {"article phrase, still typing", "помутнение хруст", "Катаракта"},
      {"stem begins another form", "гипертонии", "Гипертоническая болезнь"},
      {"a preposition at the end", "аллергия на", "Аллергия"},
      {"a word no article has", "старческая дальнозоркость", "Дальнозоркость"},
      {"words of the headword and others", "менингит у детей", "Менингит"},
      {"words of the headword and others", "варикозное расширение вен", "Варикозная болезнь"},
      {"Latin medical name", "hepatitis", "Гепатит"},
      {"Latin medical name", "cholecystitis", "Холецистит"},
      {"Latin medical name", "pneumonia", "Пневмония"},
      {"Latin medical name", "bronchitis", "Бронхит"},
      {"Latin medical name, double letters", "arrhythmia", "Аритмия"},
  };
  for (const Case& c : cases) {
    const Words found = Headwords(Find(index, c.typed));
    ASSERT_FALSE(found.empty()) << c.kind << ": " << c.typed;
    EXPECT_EQ(found.front(), c.first) << c.kind << ": " << c.typed << " gave " << ::testing::PrintToString(found);
  }
}

TEST_F(SearchQuality, ExactHeadwordThenHeadwordsThatBeginThenWordsInsideThenOriginsAndArticles) {
  // Headwords that begin with the text, in alphabetical order, the exact one first.
  const Words beginning = Headwords(Find(index, "гастр", 5));
  EXPECT_EQ(beginning, (Words{"Гастрит", "Гастропарез", "Гастроскопия", "Гастроэзофагеальная рефлюксная болезнь",
                              "Гастроэнтерит"}));
  // "Колит" itself, then headwords holding the word, then articles that speak of it.
  const Words colitis = Headwords(Find(index, "колит", 20));
  ASSERT_GE(colitis.size(), 2u);
  EXPECT_EQ(colitis[0], "Колит");
  EXPECT_EQ(colitis[1], "Неспецифический язвенный колит");
  // A text found only in origins and articles lists the origin's term before the article's.
  const auto insulin = Find(index, "insula", 20);
  ASSERT_FALSE(insulin.empty());
  EXPECT_EQ(text::Cp1251ToUtf8(insulin[0].headword), "Инсулин");
  EXPECT_EQ(insulin[0].place, search::HitPlace::Origin);
}

TEST_F(SearchQuality, ArticleHitsCarryASnippetWithTheMatchMarked) {
  const auto hits = Find(index, "помутнение хрусталика");
  ASSERT_FALSE(hits.empty());
  const search::Snippet& snippet = hits[0].snippet;
  ASSERT_FALSE(snippet.text.empty());
  EXPECT_EQ(text::Cp1251ToUtf8(snippet.text.substr(snippet.markStart, snippet.markLength)), "Помутнение хрусталика");
  // Headword hits need none.
  EXPECT_TRUE(Find(index, "катаракта")[0].snippet.text.empty());
}

TEST_F(SearchQuality, ShortWordsAreNotMendedAndNothingComesOfNothing) {
  // "кма" is three letters: no mistake is forgiven, so "Кома" is not offered for it.
  const Words shortWord = Headwords(Find(index, "кма"));
  EXPECT_EQ(std::count(shortWord.begin(), shortWord.end(), "Кома"), 0);
  EXPECT_TRUE(Find(index, "   ").empty());
  EXPECT_TRUE(Find(index, "ъъъъъъъъъъ").empty());
  // Three mistakes in a long word are too many.
  const Words tooMany = Headwords(Find(index, "холицыстыт"));
  EXPECT_EQ(std::count(tooMany.begin(), tooMany.end(), "Холецистит"), 0);
}

}  // namespace
