// What the producer publishes and when: imports, publishing by other means, and the update
// documents built from it.
#include "producer/Publishing.h"

#include <gtest/gtest.h>

#include "exchange/UpdateBody.h"
#include "exchange/UpdateDocumentReader.h"
#include "producer/PublishedHandbook.h"
#include "producer/UpdateCache.h"
#include "store/Database.h"
#include "store/SqlExecutor.h"
#include "tests/producer/ProducerTesting.h"
#include "tests/support/Ansi.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/HandbookLines.h"

namespace {

using producer::PublishedCount;
using testing_support::ansi;

// A function, not a constant: the text library's tables are not there yet when constants start.
text::DateTime Now() { return text::EncodeDateTime({.year = 2026, .month = 12, .day = 10, .hour = 15}); }
// The day before Now() and long after the template's import, so Since(kYesterday) sees only what a
// test itself publishes.
const std::string kYesterday = "2026-12-09 00:00:00";

// Keys are kept in the order the update lists them, so the comparisons check that order too.
std::vector<std::string> TermKeys(const producer::PublishedUpdate& update) {
  std::vector<std::string> keys;
  for (const auto& term : update.terms) keys.push_back(term.uid);
  return keys;
}

class PublishingTest : public ::testing::Test {
 protected:
  // dir_ is declared before file_ and so is built first; MakeProducerDatabase needs the folder to
  // exist.
  PublishingTest() : file_(producer_testing::MakeProducerDatabase(dir_)) {
    database_.Open(file_.string());
  }
  producer::PublishedUpdate Since(const std::string& since) {
    producer::PublishedUpdate update = producer::ReadPublishedSince(database_, since);
    // Ends the transaction the read ran in before the test goes on to publish through the same
    // attachment.
    database_.Commit();
    return update;
  }

  testing_support::TempDir dir_;
  std::filesystem::path file_;
  store::Database database_;
};

TEST_F(PublishingTest, AnImportReplacesRowsByKeyAndLeavesTheReadersOwnTermsOut) {
  using testing_support::SectionLine;
  using testing_support::TermLine;
  testing_support::TempDir other;
  // Key 1000000001 stands for a term a reader made itself; the expected keys show only 2 and 11
  // published.
  const auto handbook = testing_support::MakeHandbookDatabase(
      other, {SectionLine(3, "Пульмонология и аллергология"), TermLine(2, "Бронхит", "", "Новый текст.", 3),
              TermLine(11, "Пневмония", "", "", 3), TermLine(1000000001, "Свой термин", "", "", 3)});
  EXPECT_EQ(producer::ImportHandbook(database_, handbook, Now()), (PublishedCount{1, 2, 1}));

  const producer::PublishedUpdate update = Since(kYesterday);
  EXPECT_EQ(TermKeys(update), (std::vector<std::string>{"2", "11"}));
  EXPECT_EQ(update.terms[0].description, ansi("Новый текст."));
  EXPECT_EQ(update.categories, (std::vector<exchange::ProducerCategory>{
                                   {"0", ansi("Общие термины")}, {"3", ansi("Пульмонология и аллергология")}}))
      << "every category goes out, whenever published";
  // Since a moment before the template's import: terms 1 and 7 stay beside the imported 2 and 11,
  // so the import replaces rows by key and removes none.
  EXPECT_EQ(TermKeys(Since("2019-12-31 00:00:00")), (std::vector<std::string>{"1", "2", "7", "11"}));
}

TEST_F(PublishingTest, RowsChangedByOtherMeansArePublishedWhenMarked) {
  store::SqlExecutor sql(database_);
  // Inserted straight into the table, around the publishing code, so the row starts with no
  // publication.
  sql.SetSQL("insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, SECTION_UID) values (20, ?, 0)");
  sql.ExecQuery({ansi("Добавлен руками")});
  database_.Commit();
  EXPECT_TRUE(Since(kYesterday).terms.empty()) << "not published yet";

  EXPECT_EQ(producer::PublishUnpublished(database_, Now()), (PublishedCount{0, 1, 0}));
  EXPECT_EQ(TermKeys(Since(kYesterday)), (std::vector<std::string>{"20"}));
  // The row now has its publication, so a second call finds nothing left to publish.
  EXPECT_EQ(producer::PublishUnpublished(database_, Now()), (PublishedCount{})) << "once only";

  const int publication = producer::LatestPublication(database_);
  // The call names term 99, which no row holds, and throws; the checks after it show that the
  // other keys were not published and no publication was made.
  EXPECT_THROW(producer::PublishKeys(database_, {0}, {7, 99}, Now()), std::invalid_argument);
  EXPECT_EQ(TermKeys(Since(kYesterday)), (std::vector<std::string>{"20"})) << "nothing of a refused call";
  EXPECT_EQ(producer::LatestPublication(database_), publication);

  // Section 0 and term 7 are published again: one category and one term.
  EXPECT_EQ(producer::PublishKeys(database_, {0}, {7}, Now()), (PublishedCount{1, 1, 0}));
  EXPECT_EQ(TermKeys(Since(kYesterday)), (std::vector<std::string>{"7", "20"}));
}

TEST_F(PublishingTest, AKeptUpdateGivesTheSameBytesUntilSomethingNewIsPublished) {
  store::Database serverSide;
  serverSide.Open(file_.string());
  // A one-hour recheck and a 1 MiB bound, far above what this handbook's documents need, so
  // nothing is dropped or rechecked during the test.
  producer::UpdateCache cache(std::chrono::hours(1), std::size_t{1} << 20);
  EXPECT_EQ(cache.Find("2019-12-31 00:00:00"), nullptr) << "nothing known before the database was asked";
  const auto old = cache.Build(serverSide, "2019-12-31 00:00:00");
  // All three template terms are newer than this date.
  EXPECT_EQ(old->termCount, 3u);
  EXPECT_EQ(exchange::UnpackUpdateBody(old->gzipBody), old->document);
  EXPECT_EQ(exchange::ReadUpdateDocument(old->document).terms.size(), 3u);
  EXPECT_EQ(cache.Find("2019-12-31 00:00:00"), old) << "kept, not built again";
  // This date lies after the last publication, so the cache answers with an empty document without
  // building one.
  EXPECT_EQ(cache.Find(kYesterday)->termCount, 0u) << "nothing after the last publication: known without building";
  EXPECT_TRUE(cache.Find(kYesterday)->gzipBody.empty());

  // Published through another attachment, as an editor's command in another process would.
  producer::PublishKeys(database_, {}, {7}, Now());
  // The cache learns of the new publication only through Refresh; until then it would go on
  // answering from what it kept.
  cache.Refresh(serverSide);
  EXPECT_EQ(cache.Find(kYesterday), nullptr) << "a new publication: to be built";
  const auto fresh = cache.Build(serverSide, kYesterday);
  EXPECT_EQ(fresh->termCount, 1u);
  const auto rebuilt = cache.Build(serverSide, "2019-12-31 00:00:00");
  EXPECT_NE(rebuilt, old);
  // Term 7 was published again with unchanged rows, so the rebuilt document holds the same three
  // terms and the same bytes.
  EXPECT_EQ(rebuilt->document, old->document) << "the same rows give the same bytes";
}

TEST_F(PublishingTest, EveryDateBetweenTwoPublicationsSharesOneDocument) {
  store::Database serverSide;
  serverSide.Open(file_.string());
  producer::UpdateCache cache(std::chrono::hours(1), std::size_t{1} << 20);
  const auto first = cache.Build(serverSide, "2000-01-01 00:00:00");
  // Every date in this month lies before the template's import, so all of them select the same
  // three terms and share the one built document.
  for (int day = 1; day <= 28; ++day) {
    const std::string date = "2019-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 00:00:00";
    EXPECT_EQ(cache.Find(date), first) << date << ": the same terms, the same document";
  }
  EXPECT_EQ(cache.Builds(), 1u);
}

// Readers never wait for the database while a document is kept: the first request after the
// recheck time has a refresh run behind it, and is answered at once like the others.
TEST_F(PublishingTest, WhileTheDatabaseIsAskedAgainEveryoneGetsWhatIsKept) {
  store::Database serverSide;
  serverSide.Open(file_.string());
  // A zero recheck time makes what the cache knows old at every Find.
  producer::UpdateCache cache(std::chrono::milliseconds(0), std::size_t{1} << 20);
  const auto built = cache.Build(serverSide, "2000-01-01 00:00:00");
  bool refreshDue = false;
  // Only the first Find after the recheck time sets refreshDue; the caller is expected to run
  // Refresh behind its answer.
  EXPECT_EQ(cache.Find("2000-01-01 00:00:00", refreshDue), built) << "the first request after the recheck time";
  EXPECT_TRUE(refreshDue) << "has the database asked again";
  EXPECT_EQ(cache.Find("2000-01-01 00:00:00", refreshDue), built) << "the others meanwhile too";
  EXPECT_FALSE(refreshDue) << "one refresh at a time";
  EXPECT_EQ(cache.Find(kYesterday)->termCount, 0u);
  cache.Refresh(serverSide);
  EXPECT_EQ(cache.Find("2000-01-01 00:00:00", refreshDue), built);
  // With a zero recheck time, even a just-refreshed cache is old again at the next Find.
  EXPECT_TRUE(refreshDue) << "old again at once: asked again";
}

TEST_F(PublishingTest, TheKeptDocumentsStayWithinTheirByteBound) {
  store::Database serverSide;
  serverSide.Open(file_.string());
  const auto later = text::EncodeDateTime({.year = 2026, .month = 12, .day = 11, .hour = 9});
  producer::PublishKeys(database_, {}, {7}, Now());
  // Two publications at different times give three dates three different documents: since the
  // earliest date all 3 terms, since kYesterday terms 7 and 2, since the last day term 2 only.
  producer::PublishKeys(database_, {}, {2}, later);
  // Room for one document only.
  const std::size_t one = [&] {
    producer::UpdateCache probe(std::chrono::hours(1), std::size_t{1} << 20);
    // The document with all three terms, counted as plain plus gzip bytes, becomes the exact bound
    // of the next cache.
    const auto built = probe.Build(serverSide, "2000-01-01 00:00:00");
    return built->document.size() + built->gzipBody.size();
  }();
  producer::UpdateCache cache(std::chrono::hours(1), one);
  for (const std::string& since : {std::string("2000-01-01 00:00:00"), kYesterday, std::string("2026-12-11 00:00:00")}) {
    ASSERT_GT(cache.Build(serverSide, since)->termCount, 0u) << since;
    // Each build must push out what is already kept so that the total never passes the bound.
    EXPECT_LE(cache.KeptBytes(), one) << since;
  }
  EXPECT_NE(cache.Find("2026-12-11 00:00:00"), nullptr) << "the last built is kept";
  // The first built, with all three terms, is the one dropped.
  EXPECT_EQ(cache.Find("2000-01-01 00:00:00"), nullptr) << "the least recently used went";
}

}  // namespace
