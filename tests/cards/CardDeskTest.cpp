// The card's reader commands: the "Избранное" toggle and the history behind every article shown,
// and the article printed to PDF or saved as HTML (read back from the file).
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "cards/ArticleDesk.h"
#include "cards/ArticleView.h"
#include "cards/CardWindow.h"
#include "desk/ReaderData.h"
#include "tests/cards/HandbookFixture.h"
#include "tests/support/Ansi.h"

namespace {

using cards::ArticleDesk;
using cards::CardWindow;
using namespace cards_testing;
using testing_support::ansi;

class CardDeskTest : public HandbookFixture {
 protected:
  // The reader data lives in the fixture's temporary folder. The desk gets a no-op callback, and
  // SetReader sends its favourites and history to reader_.
  CardDeskTest() : reader_(dir_.path() / "reader.sqlite"), desk_(std::make_unique<ArticleDesk>(handbook_, [] {})) {
    desk_->SetReader(&reader_);
  }
  ~CardDeskTest() override { desk_.reset(); }

  // Tests keep using the first returned card after a later Open, which shows the new article in
  // that same card.
  CardWindow& Open(int euphUid) {
    GoTo(euphUid);
    desk_->OpenCard();
    return *desk_->CurrentCard();
  }
  // Looks the action up by object name; returns null when no child has it.
  static QAction* Act(const CardWindow& card, const char* name) {
    return card.findChild<QAction*>(QString::fromLatin1(name));
  }
  std::vector<std::int32_t> HistoryKeys() const {
    std::vector<std::int32_t> keys;
    for (const auto& entry : reader_.History()) keys.push_back(entry.key);
    return keys;
  }
  // Uses EXPECT rather than ASSERT because the helper returns a value. A file that fails to open
  // reads back as an empty string.
  static QString ReadBack(const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return QString::fromUtf8(in.readAll());
  }

  desk::ReaderData reader_;
  std::unique_ptr<ArticleDesk> desk_;
};

TEST_F(CardDeskTest, TheToolbarEndsWithPrintSaveAndTheFavouriteToggle) {
  CardWindow& card = Open(kGastritis);
  QStringList captions;
  for (QAction* action : card.findChild<QToolBar*>(QStringLiteral("ToolBar1"))->actions()) captions << action->text();
  // The first four actions are not checked; only the last three captions are.
  EXPECT_EQ(captions.mid(4), (QStringList{QStringLiteral("Печать"), QStringLiteral("Сохранить как…"),
                                          QStringLiteral("Избранное")}));
  EXPECT_EQ(Act(card, "Action6")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  EXPECT_EQ(Act(card, "Action7")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

TEST_F(CardDeskTest, EveryArticleShownEntersTheHistoryAndTheToggleFollowsTheArticle) {
  CardWindow& card = Open(kGastritis);
  Act(card, "Action6")->trigger();
  ASSERT_EQ(reader_.Favourites().size(), 1u);
  EXPECT_EQ(reader_.Favourites()[0].headword, ansi("Гастрит")) << "without the stored trailing blanks";

  Open(kStomach);
  EXPECT_FALSE(Act(card, "Action6")->isChecked());
  bool handled = false;
  // Follows the href exactly as written in the article, leading space and trailing dot included.
  card.FollowReference(ansi(" Гастрит."), handled);
  EXPECT_TRUE(Act(card, "Action6")->isChecked()) << "the referenced article is a favourite";
  EXPECT_EQ(HistoryKeys(), (std::vector<std::int32_t>{kGastritis, kStomach}));
  // History holds each article once: showing Gastritis again moves it to the end, from {Gastritis,
  // Stomach} to {Stomach, Gastritis}.
  card.GoBack();
  EXPECT_EQ(HistoryKeys(), (std::vector<std::int32_t>{kStomach, kGastritis})) << "going back shows it again";

  // Another card or the bars change the mark: the toggle follows.
  reader_.SetFavourite(kStomach, ansi("Желудок"), true);
  EXPECT_TRUE(Act(card, "Action6")->isChecked());
  Act(card, "Action6")->trigger();
  EXPECT_FALSE(reader_.IsFavourite(kStomach));
}

TEST_F(CardDeskTest, SavedHtmlIsACompleteUtf8PageWithTheReferenceAsPlainText) {
  CardWindow& card = Open(kStomach);
  // A Cyrillic file name, which the save must accept.
  const QString file = QString::fromStdString((dir_.path() / "Желудок.html").string());
  ASSERT_TRUE(card.SaveArticleTo(file));
  const QString page = ReadBack(file);
  EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  EXPECT_TRUE(page.contains(QStringLiteral("<title>Желудок</title>")));
  EXPECT_TRUE(page.contains(QStringLiteral("См. Гастрит.")));
  EXPECT_FALSE(page.contains(QStringLiteral("<A"), Qt::CaseInsensitive)) << "no link on paper";
  EXPECT_TRUE(page.contains(QStringLiteral("Категория: Гастроэнтерология")));
  EXPECT_TRUE(page.contains(QStringLiteral("Корванд - медицинский справочник")));
  EXPECT_TRUE(page.trimmed().endsWith(QStringLiteral("</html>")));
  EXPECT_TRUE(boxes_.Shown().empty());
}

// The saved page is valid HTML as Debian's validator reads it, with one declaration of its
// character set, for an article with an origin and one with a reference.
TEST_F(CardDeskTest, SavedHtmlPassesTheValidatorWithoutAWarning) {
  const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
  // Skipped rather than failed when the tool is absent.
  if (tidy.isEmpty()) GTEST_SKIP() << "tidy is not installed (scripts/install-deps.sh installs it)";
  for (const int key : {kGastritis, kStomach}) {
    SCOPED_TRACE(key);
    CardWindow& card = Open(key);
    const QString file = QString::fromStdString((dir_.path() / ("page" + std::to_string(key) + ".html")).string());
    ASSERT_TRUE(card.SaveArticleTo(file));
    EXPECT_EQ(ReadBack(file).count(QStringLiteral("charset")), 1);
    QProcess validator;
    // -e reports only errors and warnings, and -q drops the summary. A zero exit plus empty output
    // together mean no warning at all.
    validator.start(tidy, {QStringLiteral("-e"), QStringLiteral("-q"), file});
    ASSERT_TRUE(validator.waitForFinished(30000));
    EXPECT_EQ(validator.exitCode(), 0);
    const QString said = QString::fromUtf8(validator.readAllStandardError() + validator.readAllStandardOutput());
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();
  }
}

TEST_F(CardDeskTest, SavedPdfReadsBackWithHeadwordOriginArticleCategoryAndHandbook) {
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  CardWindow& card = Open(kGastritis);
  const QString file = QString::fromStdString((dir_.path() / "Гастрит.pdf").string());
  ASSERT_TRUE(card.SaveArticleTo(file));
  QProcess reader;
  // "-" sends the text to standard output. simplified() joins lines, so phrases broken across
  // lines in the PDF still match.
  reader.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(30000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
  for (const char* expected : {"Гастрит", "(Греч. gaster – желудок)", "Воспаление желудка.", "Категория: Гастроэнтерология",
                               "Корванд - медицинский справочник"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in: " << text.toStdString();
  QProcess info;
  info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file});
  ASSERT_TRUE(info.waitForFinished(30000));
  // The document title in the PDF metadata must be the headword.
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Title: +Гастрит\n"))));
}

TEST_F(CardDeskTest, AFileThatCannotBeWrittenIsNamedAndNothingElseHappens) {
  CardWindow& card = Open(kGastritis);
  // The folder does not exist, so both the PDF and the HTML save must fail, and each must show a
  // single box naming the failure.
  for (const char* name : {"no/such/folder/a.pdf", "no/such/folder/a.html"}) {
    boxes_.Clear();
    EXPECT_FALSE(card.SaveArticleTo(QString::fromStdString((dir_.path() / name).string())));
    ASSERT_EQ(boxes_.Shown().size(), 1u) << name;
    EXPECT_NE(boxes_.Shown()[0].text.find(ansi("Не удалось сохранить статью")), std::string::npos);
  }
}

}  // namespace
