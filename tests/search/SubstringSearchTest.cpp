// The result list's search answered from the substring table gives what the search statement
// gives, hit for hit and in its order: thousands of generated texts against a generated handbook
// whose headwords and origins hold what can trip a copy up (ё, Latin, digits, "%", "_", quotes,
// trailing blanks, empty and NULL origins), each compared with the real statement.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <xapian.h>

#include "browse/TermSearch.h"
#include "search/IndexFile.h"
#include "search/IndexSync.h"
#include "search/LikePattern.h"
#include "search/SubstringTable.h"
#include "search/SubstringTableSync.h"
#include "search/WordForms.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/TempDir.h"
#include "text/AnsiCase.h"
#include "text/Cp1251.h"
#include "text/KorStrUtils.h"

namespace {

// One result row. The headword is kept as stored, trailing blanks included; Differences trims them
// when comparing.
struct Hit {
  std::int32_t key;
  std::string headword;  // as stored
};

// Pieces the texts are made of: Cyrillic with ё and Ё, Latin, digits, signs and the wildcards.
const std::vector<std::string>& Pieces() {
  // The UTF-8 pieces are converted to CP1251 once, on first use, and every later call returns the
  // same vector.
  static const std::vector<std::string> pieces = [] {
    std::vector<std::string> utf8 = {"мозг",      "МОЗГ", "Мозг",   "жув",  "ёлка", "Ёж",  "елка",    "ЕЛ",
                                     "гастр",     "ит",   "кардио", "Кард", "ия",   "ая",  "синдром", "раздражённого",
                                     "кишечника", "ё",    "Ё",      "е",    "й",    "ъ",   "Я",       "я",
                                     "abc",       "ABC",  "Gaster", "itis", "x",    "Z",   "0",       "1",
                                     "42",        "2019", " ",      " ",    "  ",   "-",   "–",       ".",
                                     ",",         "(",    ")",      "«",    "»",    "%",   "_",       "\"",
                                     "'",         "!",    "№",      "/",    "+",    "a%b", "_x",      "?",
                                     ":",         ";"};
    std::vector<std::string> cp1251;
    for (const std::string& piece : utf8) cp1251.push_back(text::Utf8ToCp1251(piece));
    return cp1251;
  }();
  return pieces;
}

// Joins 1 to 4 random pieces and cuts the result to atMost bytes. CP1251 has one byte per
// character, so the cut never splits a letter.
std::string Made(std::mt19937& random, std::size_t atMost) {
  std::string text;
  const std::size_t pieces = 1 + random() % 4;
  for (std::size_t i = 0; i < pieces; ++i) text += Pieces()[random() % Pieces().size()];
  if (text.size() > atMost) text.resize(atMost);
  return text;
}

// Each byte has a one-in-three chance of being changed, and a changed byte is made upper or lower
// case with even odds. Cyrillic letters change too, through the CP1251 case functions.
std::string MixedCase(std::mt19937& random, std::string text) {
  for (char& c : text)
    if (random() % 3 == 0) c = random() % 2 ? text::AnsiUpperChar(c) : text::AnsiLowerChar(c);
  return text;
}

// The handbook and the index are built once for the whole suite. The static TempDir and path are
// heap objects so that TearDownTestSuite decides when they go.
class SubstringSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing_support::TempDir;
    // Only the two sections come from the SQL lines; the terms are inserted below with parameters,
    // so quotes and wildcards in the texts need no escaping.
    file_ = new std::filesystem::path(testing_support::MakeHandbookDatabase(
        *dir_, {R"(insert into SECTIONS (SECTION_UID, SECTION_NAME) values (0, "Общие");)",
                R"(insert into SECTIONS (SECTION_UID, SECTION_NAME) values (1, "Другие");)"}));
    store::Database handbook;
    handbook.Open(file_->string());
    store::SqlExecutor insert(handbook);
    insert.SetSQL(
        "insert into EUPHEMIZMS (EUPH_UID, SECTION_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION) values (?, ?, ?, ?, ?)");
    // A fixed seed makes the generated handbook the same on every run.
    std::mt19937 random(20261214);
    std::vector<std::string> made;
    // Keys run from 1 to kTerms, and key % 2 puts the terms into sections 0 and 1 in turn.
    for (int key = 1; key <= kTerms; ++key) {
      std::string headword = Made(random, 60);
      // Some headwords repeat another's, as stored or in another case; some end in blanks.
      if (!made.empty() && random() % 12 == 0) headword = made[random() % made.size()];
      if (!made.empty() && random() % 12 == 0) headword = MixedCase(random, made[random() % made.size()]);
      if (random() % 8 == 0) headword += std::string(1 + random() % 3, ' ');
      made.push_back(headword);
      std::optional<std::string> origin;
      // Origins: one in five is NULL, one is empty, one is three blanks, and two are made texts of
      // up to 200 bytes.
      switch (random() % 5) {
        case 0: break;
        case 1: origin = ""; break;
        case 2: origin = "   "; break;
        default: origin = Made(random, 200);
      }
      insert.ExecQuery({std::to_string(key), std::to_string(key % 2), headword, origin, "-"});
    }
    // A key below zero, as the producer's are not.
    insert.ExecQuery({"-5", "0", text::Utf8ToCp1251("Ёжик в тумане"), std::nullopt, "-"});
    handbook.Commit();

    // The program's way: the index's pass keeps the table in step.
    Xapian::WritableDatabase index = search::OpenIndexForWriting(dir_->path() / "index");
    const search::WordForms forms;
    const std::atomic<bool> never{false};
    search::SubstringTableSync substrings(search::SubstringTableFile(dir_->path() / "index"));
    search::IndexSync sync(index, forms, never);
    sync.KeepInStep(&substrings);
    sync.Run(handbook);
  }
  static void TearDownTestSuite() {
    delete file_;
    delete dir_;
  }

  // Runs the result list's own statement for the typed text and collects key and headword in the
  // order it returns them.
  static std::vector<Hit> StatementHits(store::Query& query, const std::string& typed) {
    query.SetSQL(browse::SearchStatement(typed));
    query.Open();
    std::vector<Hit> hits;
    for (query.First(); !query.Eof(); query.Next())
      hits.push_back({query.FieldByName("EUPH_UID").AsInteger(), std::string(query.FieldByName("EUPHEMIZM").AsView())});
    query.Close();
    return hits;
  }

  // The table is given the text upper-cased, while the statement gets it as typed; both must agree
  // anyway.
  static std::vector<Hit> TableHits(const search::SubstringTable& table, const std::string& typed) {
    std::vector<Hit> hits;
    for (const search::SubstringHit& hit : table.Find(text::AnsiUpperCase(typed)))
      hits.push_back({hit.key, hit.headword});
    return hits;
  }

  // The statement orders equal headwords as it happens to: a run of them counts as a set.
  static std::string Differences(const std::vector<Hit>& expected, const std::vector<Hit>& got) {
    if (expected.size() != got.size())
      return "statement " + std::to_string(expected.size()) + " hits, table " + std::to_string(got.size());
    std::size_t start = 0;
    while (start < expected.size()) {
      const std::string run = text::TrimTrailingBlanks(expected[start].headword);
      std::size_t end = start;
      std::vector<std::int32_t> keys;
      std::vector<std::int32_t> gotKeys;
      for (; end < expected.size() && text::TrimTrailingBlanks(expected[end].headword) == run; ++end) {
        keys.push_back(expected[end].key);
        // got[end] is in range, because the sizes were checked equal above.
        gotKeys.push_back(got[end].key);
        if (text::TrimTrailingBlanks(got[end].headword) != run)
          return "at " + std::to_string(end) + " statement \"" + text::Cp1251ToUtf8(run) + "\", table \"" +
                 text::Cp1251ToUtf8(got[end].headword) + "\"";
      }
      std::sort(keys.begin(), keys.end());
      std::sort(gotKeys.begin(), gotKeys.end());
      if (keys != gotKeys) return "other terms of the headword \"" + text::Cp1251ToUtf8(run) + "\"";
      start = end;
    }
    return {};
  }

  static constexpr int kTerms = 1000;
  static testing_support::TempDir* dir_;
  static std::filesystem::path* file_;
};

testing_support::TempDir* SubstringSearch::dir_ = nullptr;
std::filesystem::path* SubstringSearch::file_ = nullptr;

TEST_F(SubstringSearch, GivesTheStatementsHitsInItsOrderForTenThousandTexts) {
  const std::optional<search::SubstringTable> table =
      search::SubstringTable::Open(search::SubstringTableFile(dir_->path() / "index"));
  ASSERT_TRUE(table);
  // kTerms rows plus the row with key -5.
  ASSERT_EQ(table->Count(), kTerms + 1u);
  store::Database handbook;
  handbook.Open(file_->string());
  store::Query query(handbook);
  // Texts cut out of the handbook's own headwords and origins (many hits), made like them (few or
  // none), in any case, with wildcards put in; 1 to 20 characters.
  std::vector<std::string> stored;
  query.SetSQL("select EUPHEMIZM, ETIOLOGY from EUPHEMIZMS");
  query.Open();
  for (query.First(); !query.Eof(); query.Next())
    for (const char* column : {"EUPHEMIZM", "ETIOLOGY"})
      if (query.FieldByName(column).AsView().size() > 0) stored.emplace_back(query.FieldByName(column).AsView());
  query.Close();
  std::mt19937 random(7);
  std::size_t withHits = 0;
  std::size_t without = 0;
  std::size_t many = 0;
  for (int i = 0; i < 10000; ++i) {
    std::string typed;
    // Even rounds cut 1 to 20 characters out of a stored value, which substr ends early at the
    // value's end. Odd rounds make a text the way the handbook's were made.
    if (i % 2 == 0) {
      const std::string& source = stored[random() % stored.size()];
      const std::size_t start = random() % source.size();
      typed = source.substr(start, 1 + random() % 20);
    } else {
      typed = Made(random, 20);
    }
    typed = MixedCase(random, typed);
    // One text in ten has one byte turned into a LIKE wildcard. typed always holds at least one
    // byte here, because every piece and every cut is non-empty.
    if (random() % 10 == 0) typed[random() % typed.size()] = random() % 2 ? '%' : '_';
    if (typed.size() > 20) typed.resize(20);
    const std::vector<Hit> expected = StatementHits(query, typed);
    (expected.empty() ? without : withHits) += 1;
    if (expected.size() >= 100) ++many;
    const std::string difference = Differences(expected, TableHits(*table, typed));
    // ASSERT stops at the first text that differs and prints it in UTF-8.
    ASSERT_EQ(difference, "") << "text \"" << text::Cp1251ToUtf8(typed) << "\"";
  }
  // The texts covered both kinds.
  EXPECT_GT(withHits, 3000u);
  EXPECT_GT(without, 1000u);
  EXPECT_GT(many, 100u);
}

// Few changes are merged into the table, many make it anew; either way it answers as the handbook
// stands.
TEST(SubstringTableSync, FollowsAddsEditsAndDeletes) {
  const testing_support::TempDir dir;
  std::vector<std::string> lines = {R"(insert into SECTIONS (SECTION_UID, SECTION_NAME) values (0, "Общие");)"};
  for (int key = 1; key <= 300; ++key)
    lines.push_back("insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (" +
                    std::to_string(key) + ", \"Термин " + std::to_string(key) + "\", \"лат. terminus\", \"-\", 0);");
  const std::filesystem::path file = testing_support::MakeHandbookDatabase(dir, lines);
  store::Database handbook;
  handbook.Open(file.string());
  const std::filesystem::path table = search::SubstringTableFile(dir.path() / "index");
  // Each sync opens a fresh index writer and table sync. The writer closes when the lambda
  // returns, so the next call can open the folder again.
  const auto sync = [&] {
    Xapian::WritableDatabase index = search::OpenIndexForWriting(dir.path() / "index");
    const search::WordForms forms;
    const std::atomic<bool> never{false};
    search::SubstringTableSync substrings(table);
    search::IndexSync pass(index, forms, never);
    pass.KeepInStep(&substrings);
    pass.Run(handbook);
  };
  // The table is opened again on each call so that it reads what the last sync wrote.
  const auto keys = [&](const char* utf8) {
    std::vector<std::int32_t> found;
    for (const auto& hit : search::SubstringTable::Open(table)->Find(text::AnsiUpperCase(text::Utf8ToCp1251(utf8))))
      found.push_back(hit.key);
    return found;
  };
  sync();
  // "Термин 12" followed by anything matches 12 and 120 to 129 (11 keys); 112 does not, because
  // its "12" does not follow "Термин ".
  EXPECT_EQ(keys("Термин 12"), (std::vector<std::int32_t>{12, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129}));
  store::SqlExecutor statement(handbook);
  // Four changes: 120 is renamed, 121 loses its origin, 122 is deleted, and 1000 is added with a
  // headword starting with "Термин 12".
  for (const char* utf8 :
       {"update EUPHEMIZMS set EUPHEMIZM = \"Мозг\" where EUPH_UID = 120",
        "update EUPHEMIZMS set ETIOLOGY = null where EUPH_UID = 121", "delete from EUPHEMIZMS where EUPH_UID = 122",
        "insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (1000, \"Термин 12 "
        "новый\", null, \"-\", 0)"}) {
    statement.SetSQL(text::Utf8ToCp1251(utf8));
    statement.ExecQuery();
  }
  handbook.Commit();
  sync();
  // In the column's order: a blank before a digit.
  EXPECT_EQ(keys("Термин 12"), (std::vector<std::int32_t>{12, 1000, 121, 123, 124, 125, 126, 127, 128, 129}));
  EXPECT_EQ(keys("МОЗГ"), (std::vector<std::int32_t>{120}));
  // 298 = 300 minus 122, which was deleted, and 121, whose origin is now NULL; 1000 has no origin
  // either. Count stays 300: one row deleted, one added.
  EXPECT_EQ(keys("TERMINUS").size(), 298u);
  EXPECT_EQ(search::SubstringTable::Open(table)->Count(), 300u);
  // Many changes at once.
  statement.SetSQL(text::Utf8ToCp1251("update EUPHEMIZMS set ETIOLOGY = \"греч.\" where EUPH_UID < 250"));
  statement.ExecQuery();
  handbook.Commit();
  sync();
  EXPECT_EQ(keys("TERMINUS").size(), 51u);
  EXPECT_EQ(keys("ГРЕЧ").size(), 248u);
}

// % matches any run, the empty one included, and _ exactly one character. Patterns are anchored at
// both ends, and a trailing blank counts. "%aab%" against "aaab" needs the match to restart one
// character later.
TEST_F(SubstringSearch, LikeKeepsTheMeaningOfItsWildcards) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"%ab%", "xaby", true},    {"%ab%", "ba", false}, {"%a_c%", "abc", true}, {"%a_c%", "ac", false},
      {"%a%c%", "a----c", true}, {"%%%", "", true},     {"___", "ab", false},   {"%c ", "abc", false},
      {"%c ", "abc ", true},     {"a%", "ba", false},   {"%a", "aba", true},    {"%aab%", "aaab", true},
  };
  for (const auto& each : cases)
    EXPECT_EQ(search::LikePattern(each.pattern).Matches(each.text), each.matches) << each.pattern << " " << each.text;
}

}  // namespace
