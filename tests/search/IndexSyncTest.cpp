// The index follows the handbook: a first build, then each kind of change found by the record
// versions alone (also one made by another attachment, as isql-fb would), and an index that is
// damaged or of another format is built anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include <xapian.h>

#include "search/IndexDocument.h"
#include "search/IndexFile.h"
#include "search/IndexLocation.h"
#include "search/IndexSync.h"
#include "search/WordForms.h"
#include "store/Database.h"
#include "store/SqlExecutor.h"
#include "text/Cp1251.h"
#include "tests/search/SearchTesting.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

namespace {

using search_testing::Execute;
using search_testing::Find;
using search_testing::Headwords;
using search_testing::SyncOnce;
using Words = std::vector<std::string>;

// Two sections and three terms with keys 1 to 3; a first pass over these rows indexes exactly
// three terms, and the sections add nothing to that count.
const std::vector<std::string> kLines = {
    R"(insert into SECTIONS (SECTION_UID, SECTION_NAME) values (0, "Общие термины");)",
    R"(insert into SECTIONS (SECTION_UID, SECTION_NAME) values (1, "Болезни органов пищеварения");)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (1, "Гастрит", "греч. gaster – желудок", "Воспаление <b>слизистой</b> оболочки желудка.", 1);)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (2, "Отек", "", "Избыточное накопление жидкости в тканях.", 0);)",
    R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (3, "Язва желудка", "", "Дефект слизистой оболочки желудка.", 1);)",
};

// Each test gets a fresh temporary folder and a handbook built from kLines. The members must stay
// in this order, because handbook and index are initialised from dir.
class IndexSync : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  std::filesystem::path handbook = testing_support::MakeHandbookDatabase(dir, kLines);
  std::filesystem::path index = dir.path() / "index";
};

// SyncOnce returns how many terms a pass indexed or dropped: 3 for the first build, then 0 when no
// record version has moved.
TEST_F(IndexSync, FirstBuildHoldsEveryTermWithItsCategory) {
  EXPECT_EQ(SyncOnce(handbook, index), 3u);
  const auto hits = Find(index, "гастрит");
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].key, 1);
  EXPECT_EQ(hits[0].section, 1);
  EXPECT_EQ(search_testing::Headwords({hits[0]}), Words{"Гастрит"});
  // Categories are stored in CP1251, so they are converted before being compared.
  EXPECT_EQ(text::Cp1251ToUtf8(hits[0].category), "Болезни органов пищеварения");
  // Nothing changed: nothing indexed again.
  EXPECT_EQ(SyncOnce(handbook, index), 0u);
}

// The expected 3 counts the added, edited and deleted terms. The renamed section shows up only
// through the category Гастрит now carries.
TEST_F(IndexSync, FollowsAddsEditsDeletesAndRenamedCategories) {
  SyncOnce(handbook, index);
  Execute(handbook, R"(insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values ("Катаракта", "", "Помутнение хрусталика.", 0))");
  Execute(handbook, R"(update EUPHEMIZMS set EUPHEMIZM = "Отёк Квинке" where EUPH_UID = 2)");
  Execute(handbook, R"(delete from EUPHEMIZMS where EUPH_UID = 3)");
  Execute(handbook, R"(update SECTIONS set SECTION_NAME = "Пищеварение" where SECTION_UID = 1)");
  EXPECT_EQ(SyncOnce(handbook, index), 3u);
  EXPECT_EQ(Headwords(Find(index, "катаракта")), Words{"Катаракта"});
  // "отек" typed with е finds the headword written with ё.
  EXPECT_EQ(Headwords(Find(index, "отек квинке")), Words{"Отёк Квинке"});
  EXPECT_TRUE(Find(index, "язва").empty());
  EXPECT_EQ(text::Cp1251ToUtf8(Find(index, "гастрит").at(0).category), "Пищеварение");
}

TEST_F(IndexSync, AChangeOfTheArticleAloneIsSeen) {
  SyncOnce(handbook, index);
  EXPECT_TRUE(Find(index, "изжога").empty());
  Execute(handbook, R"(update EUPHEMIZMS set DESCRIPTION = "Изжога и боль." where EUPH_UID = 1)");
  // Only DESCRIPTION moved, yet the row is indexed again: 1. Afterwards the old phrase is left
  // only in Язва желудка's article, so that search has a single hit.
  EXPECT_EQ(SyncOnce(handbook, index), 1u);
  EXPECT_EQ(Headwords(Find(index, "изжога")), Words{"Гастрит"});
  // The old text is gone with its words.
  EXPECT_TRUE(Find(index, "слизистой оболочки желудка").size() == 1u);
}

// One attachment makes both edits, and each is committed with CommitRetaining. Each sync in
// between must see exactly the row that changed, and the index must end with the second headword.
TEST_F(IndexSync, TwoEditsOfOneRowInOneRetainedTransactionAreBothSeen) {
  SyncOnce(handbook, index);
  store::Database writer;
  writer.Open(handbook.string());
  store::SqlExecutor statement(writer);
  statement.SetSQL(text::Utf8ToCp1251(R"(update EUPHEMIZMS set EUPHEMIZM = "Гастрит острый" where EUPH_UID = 1)"));
  statement.ExecQuery();
  // CommitRetaining makes the edit visible to the other attachment that SyncOnce opens, while this
  // transaction context stays open for the second edit.
  writer.CommitRetaining();
  EXPECT_EQ(SyncOnce(handbook, index), 1u);
  statement.SetSQL(text::Utf8ToCp1251(R"(update EUPHEMIZMS set EUPHEMIZM = "Гастрит хронический" where EUPH_UID = 1)"));
  statement.ExecQuery();
  writer.CommitRetaining();
  EXPECT_EQ(SyncOnce(handbook, index), 1u);
  EXPECT_EQ(Headwords(Find(index, "гастрит")), Words{"Гастрит хронический"});
}

TEST_F(IndexSync, DamagedOrOutdatedIndexIsBuiltAnew) {
  SyncOnce(handbook, index);
  // Every glass table file is overwritten with plain text. The next pass must notice the damage
  // and rebuild all three terms.
  for (const auto& entry : std::filesystem::directory_iterator(index))
    if (entry.path().extension() == ".glass") std::ofstream(entry.path(), std::ios::trunc) << "not an index";
  EXPECT_EQ(SyncOnce(handbook, index), 3u);
  EXPECT_EQ(Headwords(Find(index, "отек")), Words{"Отек"});
  {
    // The writer lives in its own scope, so its lock is released before SyncOnce opens the folder
    // for writing; Xapian allows one writer at a time. The commit puts the foreign format mark on
    // disk, and 3 shows a full rebuild followed.
    Xapian::WritableDatabase writable(index.string());
    writable.set_metadata("format", "korvand-search 0");
    writable.commit();
  }
  EXPECT_EQ(SyncOnce(handbook, index), 3u);
}

// A build of the program whose stored texts are packed against another dictionary (the demo
// handbook changed) leaves an index this build cannot unpack: raw deflate has no checksum, and the
// texts would come back garbled for good. The format mark names the dictionary: built anew.
TEST_F(IndexSync, AnIndexPackedAgainstAnotherDictionaryIsBuiltAnew) {
  // Runs the helper executable, whose path comes from HANDBOOK_OTHER_DICTIONARY_INDEX, on the same
  // handbook and index folder. Arguments are single-quoted for the shell, and stderr goes to
  // other.err.
  const testing_support::CommandRun other = testing_support::RunShellCommand(
      std::string("'") + HANDBOOK_OTHER_DICTIONARY_INDEX + "' '" + handbook.string() + "' '" + index.string() +
          "' гастрит",
      (dir.path() / "other.err").string());
  ASSERT_EQ(other.exitCode, 0) << other.err;
  // Shows that the other build can read its own index, so the rebuild checked below is not caused
  // by an index that was broken to begin with.
  ASSERT_EQ(other.out, "Гастрит\n") << "the other build reads its own texts";
  EXPECT_EQ(SyncOnce(handbook, index), 3u);
  EXPECT_EQ(Headwords(Find(index, "гастрит")), Words{"Гастрит"});
  EXPECT_EQ(Headwords(Find(index, "язва")), Words{"Язва желудка"});
}

TEST_F(IndexSync, OnlyAPassThatEndedMarksTheIndexInStep) {
  {
    store::Database attached;
    attached.Open(handbook.string());
    Xapian::WritableDatabase writable = search::OpenIndexForWriting(index);
    const search::WordForms forms;
    // The stop flag is already set when Run starts, so the pass throws Stopped before it finishes.
    const std::atomic<bool> stopped{true};
    EXPECT_THROW(search::IndexSync(writable, forms, stopped).Run(attached), search::IndexSync::Stopped);
    // EXPECT_THROW catches the exception, so this commit still runs and writes whatever the
    // stopped pass left. The index must then read as not in step.
    writable.commit();
  }
  EXPECT_FALSE(search::IndexInStep(Xapian::Database(index.string())));
  // A pass that runs to its end sets the in-step mark.
  SyncOnce(handbook, index);
  EXPECT_TRUE(search::IndexInStep(Xapian::Database(index.string())));
}

// A term's document is numbered by its key; keys of 0 and below (a row written with isql-fb) too.
TEST(IndexDocumentNumber, EveryKeyTheSyncReadsHasANumberOfItsOwn) {
  // Covers 0, negative keys, INT32_MAX and -INT32_MAX. Each key must map to a non-zero docid,
  // since Xapian gives 0 no document, and must map back to itself.
  const std::int32_t keys[] = {1, 2, 100000, 2147483647, 0, -1, -5, -2147483647};
  std::vector<Xapian::docid> numbers;
  for (const std::int32_t key : keys) {
    const Xapian::docid number = search::DocumentOf(key);
    EXPECT_NE(number, 0u) << key;
    EXPECT_EQ(search::KeyOf(number), key) << key;
    numbers.push_back(number);
  }
  // After sorting, any two keys sharing a number would sit side by side; adjacent_find returning
  // end proves every number is distinct.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
}

TEST_F(IndexSync, TermsWithKeysOfZeroAndBelowAreIndexedChangedAndDropped) {
  Execute(handbook, R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (0, "Катаракта", "", "", 0))");
  Execute(handbook, R"(insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (-7, "Глаукома", "", "", 0))");
  // Two new rows with keys 0 and -7 join the three from kLines: 5.
  EXPECT_EQ(SyncOnce(handbook, index), 5u);
  EXPECT_EQ(Find(index, "катаракта").at(0).key, 0);
  EXPECT_EQ(Find(index, "глаукома").at(0).key, -7);
  Execute(handbook, R"(update EUPHEMIZMS set EUPHEMIZM = "Глаукома вторичная" where EUPH_UID = -7)");
  Execute(handbook, R"(delete from EUPHEMIZMS where EUPH_UID = 0)");
  // 2 is the edit of -7 plus the deletion of 0. The final 0 shows that neither key is mistaken for
  // a change on the next pass.
  EXPECT_EQ(SyncOnce(handbook, index), 2u);
  EXPECT_TRUE(Find(index, "катаракта").empty());
  EXPECT_EQ(Headwords(Find(index, "глаукома")), Words{"Глаукома вторичная"});
  EXPECT_EQ(SyncOnce(handbook, index), 0u);
}

TEST_F(IndexSync, ACompactedIndexKeepsItsTermsUnderTheirKeys) {
  // With key 1 gone, the remaining keys 2 and 3 must still be found under their own numbers after
  // compaction.
  Execute(handbook, R"(delete from EUPHEMIZMS where EUPH_UID = 1)");
  SyncOnce(handbook, index);
  {
    // The writer is closed at the end of this scope, before Find and SyncOnce open the folder. A 0
    // from the later pass means compaction left the stored record versions matching.
    Xapian::WritableDatabase writable = search::OpenIndexForWriting(index);
    search::CompactIndex(writable, index);
  }
  EXPECT_EQ(Find(index, "отек").at(0).key, 2);
  EXPECT_EQ(SyncOnce(handbook, index), 0u);
}

// The index keeps at most 240 bytes of a headword as a term: two long headwords alike that far
// are told apart by the whole typed text.
TEST_F(IndexSync, LongHeadwordsAlikeInTheirFirst240LettersAreToldApartByTheTypedText) {
  // The shared text is 23 characters repeated ten times, one byte each in CP1251. After "синдрома
  // " the two headwords agree for 239 bytes and differ only at the 240-byte edge.
  std::string common;  // 230 letters and blanks
  for (int i = 0; i < 10; ++i) common += "очень длинное название ";
  Execute(handbook, "insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (\"" + common +
                        "синдрома альфа\", \"\", \"\", 0)");
  Execute(handbook, "insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (\"" + common +
                        "синдрома бета\", \"\", \"\", 0)");
  SyncOnce(handbook, index);
  // The typed text ends in "б", so only the бета headword begins with it. It must come first as a
  // HeadwordStart hit, and every other hit must have a different place.
  const auto hits = Find(index, common + "синдрома б");
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(Headwords({hits[0]}), Words{common + "синдрома бета"});
  EXPECT_EQ(hits[0].place, search::HitPlace::HeadwordStart);
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_NE(hits[i].place, search::HitPlace::HeadwordStart);
}

// The handbook paths need not exist. The same file reached through a ".." component gets the same
// folder, two files with equal names in different folders get different folders, and each folder
// sits directly in indexes.
TEST(IndexLocation, OneFolderPerHandbookFileInTheIndexesFolder) {
  const std::filesystem::path indexes = "/home/reader/.cache/Korvand/search";
  const auto first = search::IndexFolderFor(indexes, "/srv/a/DB/HANDBOOK.GDB");
  const auto second = search::IndexFolderFor(indexes, "/srv/b/DB/HANDBOOK.GDB");
  EXPECT_NE(first, second);
  EXPECT_EQ(first, search::IndexFolderFor(indexes, "/srv/a/DB/../DB/HANDBOOK.GDB"));
  EXPECT_EQ(first.parent_path(), indexes);
}

}  // namespace
