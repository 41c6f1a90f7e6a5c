// How the index reads text: normalisation, words, an article's HTML, the other keyboard layout,
// the ways a text may have been meant, and the snippet around a match.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "search/ArticleSnippet.h"
#include "search/ArticleText.h"
#include "search/KeyboardLayout.h"
#include "search/LatinMedicalReading.h"
#include "search/SearchText.h"
#include "search/TextPacking.h"
#include "search/TypingVariants.h"
#include "search/WordForms.h"
#include "tests/support/Ansi.h"
#include "text/Cp1251.h"
#include "text/Transliterator.h"

namespace {

using testing_support::ansi;

// Converts CP1251 results to UTF-8 so expectations and failure messages read as written; ansi
// converts the other way.
std::string utf8(const std::string& cp1251) { return text::Cp1251ToUtf8(cp1251); }

// Cases: case folds to lower, ё becomes е, blanks are trimmed and runs of blanks collapse, a
// no-break space becomes a blank, and en and em dashes become "-". The no-break space's hex escape
// is split from "A" because A is a hex digit and would otherwise be read as part of the escape.
TEST(SearchText, NormalisesCaseYoDashesAndBlanks) {
  struct Case {
    const char* typed;
    const char* headword;
  } cases[] = {
      {"Отёк", "отек"},
      {"  ГАСТРИТ  хронический ", "гастрит хронический"},
      {"Гепатит\xC2\xA0" "A", "гепатит a"},  // no-break space
      {"Кишечная–непроходимость — острая", "кишечная-непроходимость - острая"},
      {"ЁЛКА", "елка"},
      {"Helicobacter Pylori", "helicobacter pylori"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(search::NormalizeHeadword(ansi(c.typed))), c.headword) << c.typed;
}

// Hyphens, brackets, commas, guillemets and semicolons all split words. Each word comes out
// lowercased with ё read as е ("ЁЖ" becomes "еж"), and digit runs ("2") are words too.
TEST(SearchText, SplitsWordsAtEverythingButLettersAndDigits) {
  std::vector<std::string> words;
  for (const auto& word : search::SplitWords(ansi("Гепатит-B (тип 2), «вирусный»; ЁЖ")))
    words.push_back(utf8(word.text));
  EXPECT_EQ(words, (std::vector<std::string>{"гепатит", "b", "тип", "2", "вирусный", "еж"}));
}

// Tags are dropped, and <br> becomes a blank. Named entities and decimal and hex numeric entities
// are decoded, while an unknown entity and a lone "&" stay as written. An unclosed tag loses its
// markup, and a "<" that opens no tag is kept.
TEST(SearchText, ArticleHtmlBecomesTheTextAReaderSees) {
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"<b>Острый</b> гастрит", "Острый гастрит"},
      {"строка<br>другая", "строка другая"},
      {"a &lt; b &amp;&amp; c&nbsp;d", "a < b && c d"},
      {"&#1046;&#x436; &unknown; &", "Жж &unknown; &"},
      {"<i>незакрытый", "незакрытый"},
      {"знак < без тега", "знак < без тега"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(search::ArticleText(ansi(c.html))), c.text) << c.html;
}

TEST(SearchText, KeyboardLayoutBothWays) {
  struct Case {
    const char* typed;
    const char* other;
  } cases[] = {
      {"ufcnhbn", "гастрит"}, {"Jntr", "Отек"}, {"[jktwbcnbn", "холецистит"}, {"ktqrjwbn", "лейкоцит"},
  };
  // Each pair is checked in both directions. Upper case is kept ("J" and "О"), and keys that are
  // signs on the Latin layout, such as "[", map to letters.
  for (const Case& c : cases) {
    EXPECT_EQ(utf8(search::LatinKeysToCyrillic(ansi(c.typed))), c.other) << c.typed;
    EXPECT_EQ(utf8(search::CyrillicToLatinKeys(ansi(c.other))), c.typed) << c.other;
  }
}

// Latin input gives exactly three variants, in this order: the text itself, its transliteration
// through the table, and the same keys on the Cyrillic layout.
TEST(SearchText, TypingVariantsTryTransliterationAndTheOtherLayout) {
  text::TTransliterator table;
  table.LoadFromFile(std::filesystem::path(HANDBOOK_SOURCE_DIR) / "data" / "Translit.tlt");
  std::vector<std::string> variants;
  for (const std::string& variant : search::TypingVariants(ansi("gastrit"), &table)) variants.push_back(utf8(variant));
  ASSERT_EQ(variants.size(), 3u);
  EXPECT_EQ(variants[0], "gastrit");
  EXPECT_EQ(variants[1], "гастрит");
  EXPECT_EQ(variants[2], "пфыекше");
  // Cyrillic text: itself and the Latin keys; no table needed.
  variants.clear();
  // Passing nullptr shows that Cyrillic input never needs the table; the text itself and its Latin
  // keys are all it gets.
  for (const std::string& variant : search::TypingVariants(ansi("рак"), nullptr)) variants.push_back(utf8(variant));
  EXPECT_EQ(variants, (std::vector<std::string>{"рак", "hfr"}));
}

// Latin endings are read the way Russian borrows them, double letters survive ("arrhythmia" gives
// "арритмия"), a two-word name is read word by word, and Cyrillic input is only lowercased.
TEST(SearchText, LatinMedicalNamesAreReadAsRussianMedicineBorrowsThem) {
  struct Case {
    const char* latin;
    const char* russian;
  } cases[] = {
      {"hepatitis", "гепатит"},       {"Cholecystitis", "холецистит"}, {"pneumonia", "пневмония"},
      {"myocardium", "миокард"},      {"nephrosis", "нефроз"},         {"arrhythmia", "арритмия"},
      {"cataracta", "катаракта"},     {"situs inversus", "ситус инверс"}, {"Гастрит", "гастрит"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(search::LatinMedicalReading(ansi(c.latin))), c.russian) << c.latin;
}

TEST(SearchText, StoredTextsComeBackAsTheyWentInAndAnArticleShrinksAgainstTheDictionary) {
  std::string large;
  // 40000 copies of a 39-byte sentence make about 1.56 MB, to test packing a large text.
  for (int i = 0; i < 40000; ++i) large += ansi("Воспаление слизистой оболочки желудка. ");
  std::string everyByte;
  for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
  // Round trips cover the empty text, a text holding the 0x1F separator, every byte value 0 to
  // 255, and the large text.
  for (const std::string& text : {std::string(), ansi("3\x1fГастрит\x1fгреч. gaster\x1f"), everyByte, large})
    EXPECT_EQ(search::UnpackText(search::PackText(text)), text) << text.size();
  const std::string article = ansi(
      "Воспаление слизистой оболочки желудка. Различают острый и хронический гастрит; частая причина "
      "хронического – бактерия Helicobacter pylori. Проявляется болью в верхней части живота, тошнотой.");
  // An ordinary article must pack to under three quarters of its size.
  EXPECT_LT(search::PackText(article).size(), article.size() * 3 / 4);
  // Bytes that are not a packed text make UnpackText throw std::runtime_error rather than return
  // garbage.
  EXPECT_THROW(search::UnpackText("not a packed text"), std::runtime_error);
}

// Russian forms of one word share a stem; Latin words pass through Stem unchanged.
TEST(SearchText, RussianWordsMeetTheirFormsLatinWordsStayAsTheyAre) {
  const search::WordForms forms;
  EXPECT_EQ(forms.Stem(ansi("гастрита")), forms.Stem(ansi("гастрит")));
  EXPECT_EQ(forms.Stem(ansi("стенокардию")), forms.Stem(ansi("стенокардия")));
  EXPECT_EQ(forms.Stem(ansi("хрусталика")), forms.Stem(ansi("хрусталик")));
  EXPECT_EQ(forms.Stem("gastritis"), "gastritis");
  EXPECT_EQ(forms.Stem("pylori"), "pylori");
}

TEST(SearchText, SnippetCutsAtWordsAndMarksThePhrase) {
  const search::WordForms forms;
  const std::string article = ansi(
      "Заболевание глаза, при котором происходит помутнение хрусталика и постепенное снижение остроты зрения "
      "вплоть до полной его потери; встречается преимущественно у пожилых людей.");
  // The stems of both phrase words are given. The mark must cover the phrase as it stands in the
  // article, and the snippet must be shorter than the article.
  const search::Snippet snippet = search::ArticleSnippet(
      article, {forms.Stem(ansi("помутнение")), forms.Stem(ansi("хрусталика"))}, "", forms);
  ASSERT_FALSE(snippet.text.empty());
  EXPECT_EQ(utf8(snippet.text.substr(snippet.markStart, snippet.markLength)), "помутнение хрусталика");
  // rfind with position 0 checks that the text starts with an ellipsis, as it must because the
  // match lies well inside the article.
  EXPECT_EQ(utf8(snippet.text).rfind("…", 0), 0u) << utf8(snippet.text);
  EXPECT_LT(snippet.text.size(), article.size());
  // A word still being typed matches the words it begins.
  const search::Snippet partial = search::ArticleSnippet(article, {}, ansi("хруст"), forms);
  EXPECT_EQ(utf8(partial.text.substr(partial.markStart, partial.markLength)), "хрусталика");
  EXPECT_TRUE(search::ArticleSnippet(article, {forms.Stem(ansi("катаракта"))}, "", forms).text.empty());
}

}  // namespace
