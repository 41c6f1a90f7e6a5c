/*
 * Drives the article editor end to end through cards::AddArticle and cards::EditCurrentArticle
 * against the handbook database that HandbookFixture provides. Each test builds an EditorScript
 * whose acts answer the editor's showings in turn by typing, saving or leaving. It then inspects
 * the EUPHEMIZMS rows, both in the open transaction through Value and Count and as committed
 * through CommittedValue, and reads the message boxes recorded in boxes_. The helpers pick the
 * category before an add, make the store refuse chosen values through a trigger, and record what
 * the editor shows when it comes back after a failed save. Cases cover blank fields, cancelling,
 * signs outside the code page, column limits, megabyte texts, database refusals and rows deleted
 * meanwhile.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/support/EditorControls.h"
#include "cards/ArticleEditing.h"
#include "cards/UnstoredArticleMessages.h"
#include "core/EditorialTools.h"
#include "store/ColumnLengths.h"
#include "store/Records.h"
#include "tests/cards/EditorScript.h"
#include "tests/cards/HandbookFixture.h"
#include "tests/support/Ansi.h"
#include "text/Cp1251.h"
#include "text/KorStrUtils.h"
#include "text/MessageExcerpt.h"

namespace {


using cards::ArticleEditor;
using cards_testing::EditorScript;
using cards_testing::HandbookFixture;
using testing_support::ansi;

// Adds helpers over HandbookFixture, whose editor, handbook, executor, database, term list and
// message-box recorder the tests use directly.
class ArticleEditingTest : public HandbookFixture {
 protected:
  // Adds with the editor answered by `act`; returns whether the editor came up.
  // Adds with the editor pre-filled as an editorial tool leaves it, in the category `section`.
  bool Add(std::function<void(ArticleEditor&)> act, const core::PendingTerm& pending = {}, int section = 1) {
    // The script is built before the call, so its act is ready for the editor that the call shows.
    EditorScript script(*editor_, std::move(act));
    // Listing the category first decides where the new row lands: with section 1 the first test
    // finds SECTION_UID = 1.
    handbook_.ListCategory(section);
    cards::AddArticle(*editor_, pending);
    return script.Shown();
  }

  // Acts on the row the term list currently stands on, so tests call GoTo first. With an empty
  // list the editor is not shown at all.
  bool Edit(std::function<void(ArticleEditor&)> act) {
    EditorScript script(*editor_, std::move(act));
    cards::EditCurrentArticle(*editor_);
    return script.Shown();
  }

  // Reads one column of the row keyed euphUid in the open transaction. The column name is written
  // into the query as given.
  std::string Column(const char* column, int euphUid) {
    return Value(std::string("select ") + column + " from EUPHEMIZMS where EUPH_UID = " + std::to_string(euphUid));
  }

  // Counts rows marked "*", the mark an added article gets. The fixture's data already holds one
  // such row.
  int LocalCount() { return Count("CHANGED = \"*\""); }

  // The store refuses any article with this headword or this origin, as it would any write it
  // cannot take. The term list is listed again after the schema change's commit.
  void RefuseInTheStore(const std::string& headword, const std::string& origin) {
    // The exception must exist before the trigger that raises it, hence this order. Both values
    // are written into the trigger text between single quotes.
    for (const std::string& ddl :
         {std::string("create exception ARTICLE_REFUSED 'refused by the store'"),
          "create trigger REFUSE_ARTICLE for EUPHEMIZMS active before insert or update position 10 as begin "
          "if (new.EUPHEMIZM = '" + headword + "' or new.ETIOLOGY = '" + origin +
              "') then exception ARTICLE_REFUSED; end"}) {
      executor_.SetSQL(ddl);
      executor_.ExecQuery();
    }
    database_.Commit();
    LoadSection(1);
  }

  // "Сохранить" that the editor refuses: it stays open with the text as typed, and the user leaves.
  static EditorScript::Act SaveRefusedThenLeave(const char* headword, const char* origin, const char* description) {
    // After the refused save, the editor must still be open with the fields exactly as typed.
    // Clicking leave then ends the add or edit without a row.
    return [=](ArticleEditor& shown) {
      EditorScript::Save(headword, origin, description)(shown);
      EXPECT_TRUE(shown.isVisible()) << headword;
      EXPECT_EQ(testing_support::headwordField(shown)->text(), QString::fromUtf8(headword));
      EXPECT_EQ(testing_support::descriptionField(shown)->toPlainText(), QString::fromUtf8(description));
      testing_support::leaveButton(shown)->click();
    };
  }

  // The editor came back after a failed store: what it shows, then `next` answers it.
  static EditorScript::Act Recorded(QStringList& fields, EditorScript::Act next) {
    // fields is captured by reference, so the caller's list must outlive the script. The fields
    // are read before next runs, so the record shows the text the editor came back with.
    return [&fields, next = std::move(next)](ArticleEditor& shown) {
      fields = {testing_support::headwordField(shown)->text(), testing_support::originField(shown)->text(), testing_support::descriptionField(shown)->toPlainText()};
      next(shown);
    };
  }
};

// About a megabyte of article as typed into the editor (UTF-8, "\n" between lines).
std::string MegabyteTyped() {
  std::string typed;
  // 2u << 20 is 2 MiB of UTF-8. Cyrillic letters take two bytes there and one in CP1251, so the
  // stored form still exceeds 1 MiB, which the megabyte test asserts.
  for (int i = 0; typed.size() < (2u << 20); ++i) typed += "Абзац " + std::to_string(i) + " длинной статьи.\n";
  return typed;
}

// Types `headword` and `description` (UTF-8) into the editor and saves.
std::function<void(ArticleEditor&)> Type(const std::string& headword, const std::string& description) {
  // Unlike EditorScript::Save, this leaves the origin field as the editor had it.
  return [=](ArticleEditor& shown) {
    testing_support::headwordField(shown)->setText(QString::fromStdString(headword));
    testing_support::descriptionField(shown)->setPlainText(QString::fromStdString(description));
    testing_support::saveButton(shown)->click();
  };
}

TEST_F(ArticleEditingTest, AddStoresAMarkedRowInTheCurrentSectionAndCommitsIt) {
  // Typed in lower case with double quotes. The checks below find it capitalised, with single
  // quotes, and with "\n" stored as "\r\n" in CP1251.
  ASSERT_TRUE(Add(EditorScript::Save("язва \"острая\"", "лат. ulcus", "дефект\nслизистой"), {}, 1));

  const std::string where = "EUPHEMIZM = " + std::string("\"") + ansi("Язва 'острая'") + "\"";
  ASSERT_EQ(Count(where), 1);
  EXPECT_EQ(Value("select ETIOLOGY from EUPHEMIZMS where " + where), ansi("лат. ulcus"));
  EXPECT_EQ(Value("select DESCRIPTION from EUPHEMIZMS where " + where), ansi("дефект\r\nслизистой"));
  EXPECT_EQ(Value("select SECTION_UID from EUPHEMIZMS where " + where), "1");
  EXPECT_EQ(Value("select CHANGED from EUPHEMIZMS where " + where), "*");
  // Value sees the open transaction, while CommittedValue sees only committed data. A 1 here
  // therefore means AddArticle committed the row itself.
  EXPECT_EQ(CommittedValue("select count(*) from EUPHEMIZMS where " + where), "1")
      << "an added article must be durable at once";
  // The engine lists the statements the connection holds prepared: the insert has places for its
  // values, none of them written into it.
  EXPECT_EQ(Value("select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION and "
                  "MON$SQL_TEXT = 'insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, "
                  "SECTION_UID, CHANGED) values (?, ?, ?, ?, \"*\")'"),
            "1")
      << "the values are bound, not written into the statement";
  // A successful add shows no message box.
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ArticleEditingTest, AddStartsFromThePendingTextsAndKeepsThem) {
  const std::string title = ansi("гастродуоденит");
  const std::string origin = ansi("греч.");
  const std::string description = ansi("воспаление");
  std::vector<std::string> prefilled;
  ASSERT_TRUE(Add(
      [&](ArticleEditor& shown) {
        prefilled = {shown.Headword(), shown.Origin(), shown.Description()};
        testing_support::saveButton(shown)->click();
      },
      {title, origin, description}, 0));

  // The editor opens holding exactly the pending texts. Saving them unchanged stores the row in
  // section 0 with the headword capitalised.
  EXPECT_EQ(prefilled, (std::vector<std::string>{title, origin, description}));
  EXPECT_EQ(Count("SECTION_UID = 0 and CHANGED = \"*\""), 1);
  EXPECT_EQ(Value("select EUPHEMIZM from EUPHEMIZMS where CHANGED = \"*\" and SECTION_UID = 0"),
            ansi("Гастродуоденит"));
}

TEST_F(ArticleEditingTest, AddWithoutHeadwordOrDescriptionOrCancelledStoresNothing) {
  struct Case {
    const char* name;
    std::function<void(ArticleEditor&)> act;
    int added;
    std::vector<std::string> messages;
  };
  const std::string blank = cards::BlankFieldsMessage();
  // Fields that are blank after trimming are refused with the blank-fields message, and cancelling
  // gives no message. A description that is only a line break is accepted and adds one row.
  const Case cases[] = {
      {"empty headword", SaveRefusedThenLeave("", "о", "описание"), 0, {blank}},
      {"headword of spaces", SaveRefusedThenLeave("   ", "о", "описание"), 0, {blank}},
      {"empty description", SaveRefusedThenLeave("Термин", "о", ""), 0, {blank}},
      {"description of spaces", SaveRefusedThenLeave("Термин", "о", "   "), 0, {blank}},
      {"cancelled", [](ArticleEditor& shown) {
         testing_support::headwordField(shown)->setText(QStringLiteral("Термин"));
         testing_support::descriptionField(shown)->setPlainText(QStringLiteral("описание"));
         testing_support::leaveButton(shown)->click();
       }, 0, {}},
      {"description of a line break only", EditorScript::Save("Термин", "", "\n"), 1, {}},
  };
  // The expected count accumulates, because rows added by earlier cases stay in the table.
  int expected = LocalCount();
  for (const Case& c : cases) {
    boxes_.Clear();
    ASSERT_TRUE(Add(c.act)) << c.name;
    expected += c.added;
    EXPECT_EQ(LocalCount(), expected) << c.name;
    std::vector<std::string> messages;
    for (const auto& shown : boxes_.Shown()) messages.push_back(shown.text);
    EXPECT_EQ(messages, c.messages) << c.name;
  }
}

TEST_F(ArticleEditingTest, SignsOutsideTheCodePageAreNamedAndNeverStoredAsQuestionMarks) {
  struct Case {
    const char* name;
    bool adding;
  };
  const Case cases[] = {{"add", true}, {"edit", false}};
  for (const Case& c : cases) {
    boxes_.Clear();
    GoTo(cards_testing::kGastroptosis);
    // Counted per case so the add case can expect one more row and the edit case the same number.
    const int rows = Count("1 = 1");
    const std::vector<EditorScript::Act> acts{[](ArticleEditor& shown) {
      // Some of these signs have no CP1251 code. The save is refused with a message naming one by
      // its code point, and the editor stays open for the user's change below.
      EditorScript::Save("Знак ✓", "½", "эмодзи 😀 и 中文")(shown);
      ASSERT_TRUE(shown.isVisible());
      // The user decides: the signs go, the rest stays.
      testing_support::headwordField(shown)->setText(testing_support::headwordField(shown)->text().remove(QStringLiteral(" ✓")));
      testing_support::originField(shown)->setText(QStringLiteral("1/2"));
      testing_support::descriptionField(shown)->setPlainText(QStringLiteral("эмодзи"));
      testing_support::saveButton(shown)->click();
    }};
    EditorScript script(*editor_, acts);
    if (c.adding)
      cards::AddArticle(*editor_, {});
    else
      cards::EditCurrentArticle(*editor_);
    // One showing only: the refusal keeps the editor open rather than closing and reopening it.
    EXPECT_EQ(script.Showings(), 1) << c.name;

    ASSERT_EQ(boxes_.Shown().size(), 1u) << c.name;
    EXPECT_NE(boxes_.Shown()[0].text.find("U+1F600"), std::string::npos) << c.name;
    // No sign may be silently replaced by "?" on the way to the store.
    EXPECT_EQ(Count("EUPHEMIZM like \"%?%\" or ETIOLOGY like \"%?%\""), 0) << c.name;
    EXPECT_EQ(Count("EUPHEMIZM = \"" + ansi("Знак") + "\" and ETIOLOGY = \"1/2\""), 1) << c.name;
    EXPECT_EQ(Count("1 = 1"), rows + (c.adding ? 1 : 0)) << c.name;
    // Removes the row this case wrote; in the edit case that is the edited kGastroptosis row
    // itself. The relist then lets the next case start from a fresh list.
    executor_.SetSQL("delete from EUPHEMIZMS where EUPHEMIZM = \"" + ansi("Знак") + "\"");
    executor_.ExecQuery();
    LoadSection(1);
  }
}

TEST_F(ArticleEditingTest, AddRefusedByTheDatabaseBringsTheEditorBackWithTheText) {
  // The fields take no more than the columns hold, so the store is made to refuse these.
  const std::string longHeadword = "Refused headword";
  const std::string longOrigin = "refused origin";
  RefuseInTheStore(longHeadword, longOrigin);
  struct Case {
    const char* name;
    std::string headword;
    std::string origin;
    bool correctIt;  // else the user leaves
  };
  const Case cases[] = {
      {"headword refused, then left", longHeadword, "", false},
      {"headword refused, then corrected", longHeadword, "", true},
      {"origin refused, then corrected", "x", longOrigin, true},
  };
  for (const Case& c : cases) {
    boxes_.Clear();
    const int before = LocalCount();
    QStringList comeBack;
    // The second showing either saves a corrected text or presses exit.
    const EditorScript::Act second = c.correctIt ? EditorScript::Save("исправлено", "", "описание \"д\"")
                                                 : EditorScript::PressExit();
    EditorScript script(*editor_, {EditorScript::Save(c.headword.c_str(), c.origin.c_str(), "описание \"д\""),
                                   Recorded(comeBack, second)});
    cards::AddArticle(*editor_, {});

    // Two showings: the database refusal brings the editor back.
    EXPECT_EQ(script.Showings(), 2) << c.name;
    // The double quotes typed come back as single quotes, so the editor is refilled with the text
    // after that replacement.
    EXPECT_EQ(comeBack, (QStringList{QString::fromStdString(c.headword), QString::fromStdString(c.origin),
                                     QStringLiteral("описание 'д'")}))
        << c.name << ": everything typed comes back";
    ASSERT_EQ(boxes_.Shown().size(), 1u) << c.name;
    EXPECT_EQ(boxes_.Shown()[0].kind, testing_support::ShownMessage::Kind::Plain);
    // The plain message spells the insert out with the values in place and the headword
    // capitalised, passed through MessageExcerpt and ended by a line break. SECTION_UID 1 comes
    // from the LoadSection(1) in RefuseInTheStore.
    EXPECT_EQ(boxes_.Shown()[0].text,
              text::MessageExcerpt("insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, CHANGED) "
                                   "values (\"" + text::CapitalizeFirst(c.headword) + "\", \"" + c.origin + "\", \"" +
                                   ansi("описание 'д'") + "\", 1, \"*\")") +
                  "\n")
        << c.name;
    EXPECT_EQ(LocalCount(), before + (c.correctIt ? 1 : 0)) << c.name;
    // Two cases correct to the same headword. Without this delete, the count at the next check
    // would be 2 instead of 1.
    if (c.correctIt) {
      const std::string where = "EUPHEMIZM = \"" + ansi("Исправлено") + "\"";
      EXPECT_EQ(CommittedValue("select count(*) from EUPHEMIZMS where " + where), "1") << c.name;
      executor_.SetSQL("delete from EUPHEMIZMS where " + where);
      executor_.ExecQuery();
    }
  }
}

// The headword and origin fields take no more than their columns hold: what was typed beyond is
// never in the field, and what the field shows is stored whole, with no refusal.
TEST_F(ArticleEditingTest, HeadwordAndOriginLongerThanTheirColumnsAreCutInTheFieldsAndStoredAsShown) {
  std::string headword;
  // 300 two-byte letters in UTF-8, beyond the headword column.
  for (int i = 0; i < 300; ++i) headword += "ж";
  const std::string origin(2100, 'o');
  QString shownHeadword;
  QString shownOrigin;
  EXPECT_TRUE(Add([&](ArticleEditor& shown) {
    EditorScript::Save(headword.c_str(), origin.c_str(), "d")(shown);
    shownHeadword = testing_support::headwordField(shown)->text();
    shownOrigin = testing_support::originField(shown)->text();
  }));
  EXPECT_EQ(shownHeadword.size(), store::kHeadwordColumnLength);
  EXPECT_EQ(shownOrigin.size(), store::kOriginColumnLength);
  EXPECT_TRUE(boxes_.Shown().empty());
  // The row is found by an origin of 2000 characters, so the last check passes only when
  // kOriginColumnLength is 2000.
  const std::string where = " from EUPHEMIZMS where char_length(ETIOLOGY) = 2000";
  EXPECT_EQ(CommittedValue("select EUPHEMIZM" + where),
            text::CapitalizeFirst(ansi(shownHeadword.toStdString())));
  EXPECT_EQ(CommittedValue("select ETIOLOGY" + where), std::string(store::kOriginColumnLength, 'o'));
}

// Longer than a statement may be: adding used to fail where editing worked.
TEST_F(ArticleEditingTest, AMegabyteArticleIsAddedAndEditedWhole) {
  const std::string typed = MegabyteTyped();
  // The form expected in the database: line breaks as "\r\n", then CP1251.
  const std::string stored = ansi(text::ReplaceAll(typed, "\n", "\r\n"));
  ASSERT_GT(stored.size(), 1u << 20);

  ASSERT_TRUE(Add(Type("длинная статья", typed)));
  EXPECT_TRUE(boxes_.Shown().empty());
  const std::string added = "select DESCRIPTION from EUPHEMIZMS where EUPHEMIZM = \"" + ansi("Длинная статья") + "\"";
  EXPECT_EQ(Value(added), stored);
  EXPECT_EQ(CommittedValue(added), stored);

  // Editing with the same text covers the update path, which must also store it whole and mark the
  // row "+".
  GoTo(cards_testing::kGastritis);
  ASSERT_TRUE(Edit(Type("Гастрит", typed)));
  EXPECT_EQ(Column("DESCRIPTION", cards_testing::kGastritis), stored);
  EXPECT_EQ(Column("CHANGED", cards_testing::kGastritis), "+");
}

TEST_F(ArticleEditingTest, ARejectedLongArticleIsShownCutToFitTheScreen) {
  const std::string refused = "Refused headword";
  RefuseInTheStore(refused, "never");
  // The first act saves a headword that the trigger refuses; the second leaves.
  EditorScript script(*editor_, {Type(refused, MegabyteTyped()), EditorScript::PressExit()});
  cards::AddArticle(*editor_, {});
  EXPECT_EQ(script.Showings(), 2) << "the editor comes back with the text";

  ASSERT_EQ(boxes_.Shown().size(), 1u);
  const std::string& shown = boxes_.Shown()[0].text;
  EXPECT_EQ(boxes_.Shown()[0].kind, testing_support::ShownMessage::Kind::Plain);
  // The headword is already capitalised, so it appears as typed. The origin is empty because Type
  // leaves that field untouched on a new article.
  const std::string beginning = "insert into EUPHEMIZMS (EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, CHANGED) values (\"" +
                                refused + "\", \"\", \"" + ansi("Абзац 0 длинной статьи.\r\nАбзац 1");
  EXPECT_EQ(shown.rfind(beginning, 0), 0u) << shown.substr(0, 400);
  // Uncut, the megabyte text would put tens of thousands of lines in the box. These bounds check
  // both the length and the line count of the excerpt.
  EXPECT_LE(shown.size(), 2001u);
  EXPECT_LE(std::count(shown.begin(), shown.end(), '\n'), 31);
  EXPECT_EQ(shown.substr(shown.size() - 2), "\x85\n") << "an ellipsis where it was cut, then the line break";
  // The refused add left no row of its own.
  EXPECT_EQ(LocalCount(), 1);  // the fixture's own "*" row only
}

TEST_F(ArticleEditingTest, EditShowsTheRowTrimmedAndRewritesItMarkedPlus) {
  GoTo(cards_testing::kGastritis);
  std::vector<std::string> shownFields;
  ASSERT_TRUE(Edit([&](ArticleEditor& shown) {
    shownFields = {shown.Headword(), shown.Origin(), shown.Description()};
    EditorScript::Save("гастрит \"хронический\"", "греч.", "длительное\nвоспаление")(shown);
  }));

  // The stored values carry trailing blanks, and the editor shows them trimmed.
  EXPECT_EQ(shownFields, (std::vector<std::string>{ansi("Гастрит"), ansi("греч. gaster – желудок"),
                                                    ansi("воспаление желудка.")}));
  const int key = cards_testing::kGastritis;
  EXPECT_EQ(Column("EUPHEMIZM", key), ansi("Гастрит 'хронический'"));
  EXPECT_EQ(Column("ETIOLOGY", key), ansi("греч."));
  EXPECT_EQ(Column("DESCRIPTION", key), ansi("длительное\r\nвоспаление"));
  EXPECT_EQ(Column("CHANGED", key), "+");
  EXPECT_EQ(CommittedValue("select CHANGED from EUPHEMIZMS where EUPH_UID = " + std::to_string(key)), "+")
      << "an edit must be durable at once";
  // The list shows the change in place.
  EXPECT_EQ(termList_.FieldByName("EUPHEMIZM").AsString(), ansi("Гастрит 'хронический'"));
  EXPECT_EQ(termList_.FieldByName("EUPH_UID").AsInteger(), key);
}

TEST_F(ArticleEditingTest, EditingALocalArticleTurnsStarIntoPlus) {
  GoTo(cards_testing::kUlcer);
  // Saves the fields unchanged, so only the mark moves from "*" to "+".
  ASSERT_TRUE(Edit(EditorScript::SaveAsShown()));
  EXPECT_EQ(Column("CHANGED", cards_testing::kUlcer), "+");
  EXPECT_EQ(Column("EUPHEMIZM", cards_testing::kUlcer), ansi("Язва"));
}

TEST_F(ArticleEditingTest, EditCancelledOrBlankChangesNothing) {
  const std::vector<std::pair<const char*, std::function<void(ArticleEditor&)>>> acts{
      {"cancelled", [](ArticleEditor& shown) {
         testing_support::headwordField(shown)->setText(QStringLiteral("Другое"));
         testing_support::leaveButton(shown)->click();
       }},
      {"blank headword", SaveRefusedThenLeave(" ", "о", "описание")},
      {"blank description", SaveRefusedThenLeave("Другое", "о", "  ")},
  };
  GoTo(cards_testing::kGastroptosis);
  for (const auto& [name, act] : acts) {
    boxes_.Clear();
    ASSERT_TRUE(Edit(act)) << name;
    EXPECT_EQ(Column("EUPHEMIZM", cards_testing::kGastroptosis), ansi("Гастроптоз")) << name;
    // An empty mark means the row was never written.
    EXPECT_EQ(Column("CHANGED", cards_testing::kGastroptosis), "") << name;
    EXPECT_FALSE(termList_.IsEditing()) << name;
    const std::vector<std::string> expected =
        std::string(name) == "cancelled" ? std::vector<std::string>{} : std::vector{cards::BlankFieldsMessage()};
    std::vector<std::string> messages;
    for (const auto& shown : boxes_.Shown()) messages.push_back(shown.text);
    EXPECT_EQ(messages, expected) << name;
  }
}

TEST_F(ArticleEditingTest, EditRefusedByTheDatabaseBringsTheEditorBackWithTheText) {
  const std::string longHeadword = "Refused headword";
  const std::string longOrigin = "refused origin";
  RefuseInTheStore(longHeadword, longOrigin);
  struct Case {
    const char* name;
    std::string headword;
    std::string origin;
    bool correctIt;
  };
  const Case cases[] = {
      {"headword refused, then left", longHeadword, "", false},
      {"origin refused, then corrected", "Гастроптоз", longOrigin, true},
  };
  const int key = cards_testing::kGastroptosis;
  for (const Case& c : cases) {
    boxes_.Clear();
    // Each case starts from the same row, whatever the previous case left the list on.
    GoTo(key);
    QStringList comeBack;
    const EditorScript::Act second =
        c.correctIt ? EditorScript::Save("гастроптоз", "греч. ptosis", "опущение") : EditorScript::PressExit();
    EditorScript script(*editor_, {EditorScript::Save(c.headword.c_str(), c.origin.c_str(), "опущение \"ж\""),
                                   Recorded(comeBack, second)});
    cards::EditCurrentArticle(*editor_);

    EXPECT_EQ(script.Showings(), 2) << c.name;
    EXPECT_EQ(comeBack, (QStringList{QString::fromStdString(c.headword), QString::fromStdString(c.origin),
                                     QStringLiteral("опущение 'ж'")}))
        << c.name << ": everything typed comes back";
    // Unlike a refused add, which shows a plain excerpt, a refused edit goes through the error box
    // with the trigger's message. It is also the only box shown.
    ASSERT_EQ(boxes_.Errors().size(), 1u) << c.name << ": the standard error box";
    EXPECT_NE(boxes_.Errors()[0].find("refused by the store"), std::string::npos) << boxes_.Errors()[0];
    EXPECT_EQ(boxes_.Shown().size(), 1u) << c.name;
    EXPECT_FALSE(termList_.IsEditing()) << c.name;
    // The refused values never reach the row. Only the corrected save writes the origin and the
    // "+" mark.
    EXPECT_EQ(Column("ETIOLOGY", key), c.correctIt ? ansi("греч. ptosis") : "") << c.name;
    EXPECT_EQ(Column("CHANGED", key), c.correctIt ? "+" : "") << c.name;
    // In both cases the list shows "Гастроптоз": untouched when left, or the corrected headword
    // capitalised.
    EXPECT_EQ(termList_.FieldByName("EUPHEMIZM").AsString(), ansi("Гастроптоз")) << c.name;
  }
}

TEST_F(ArticleEditingTest, EditWithAnEmptyListDoesNothing) {
  LoadSection(cards_testing::kEmptySection);
  const int rows = Count("1 = 1");
  // Returns false because the editor never opens when no row is current.
  EXPECT_FALSE(Edit(EditorScript::Save("Новый", "", "текст")));
  EXPECT_EQ(Count("1 = 1"), rows) << "no row may be inserted without a category";
  EXPECT_EQ(termList_.RecordCount(), 0);
}

TEST_F(ArticleEditingTest, EditingARowDeletedMeanwhileSaysSoAndKeepsWhatWasTyped) {
  GoTo(cards_testing::kGastroptosis);
  // Gone behind the list's back, as a send or an update takes a row away.
  executor_.SetSQL("delete from EUPHEMIZMS where EUPH_UID = " + std::to_string(cards_testing::kGastroptosis));
  executor_.ExecQuery();
  QStringList comeBack;
  EditorScript script(*editor_, {EditorScript::Save("гастроптоз", "греч. ptosis", "опущение"),
                                 Recorded(comeBack, EditorScript::PressExit())});
  cards::EditCurrentArticle(*editor_);

  EXPECT_EQ(script.Showings(), 2) << "the editor comes back with the text";
  EXPECT_EQ(comeBack, (QStringList{QStringLiteral("гастроптоз"), QStringLiteral("греч. ptosis"),
                                   QStringLiteral("опущение")}));
  ASSERT_EQ(boxes_.Errors().size(), 1u);
  EXPECT_EQ(boxes_.Errors()[0], ansi("Запись не сохранена: её больше нет в справочнике."));
  // The failed update must not write the article back as a new row.
  EXPECT_EQ(Count("EUPH_UID = " + std::to_string(cards_testing::kGastroptosis)), 0) << "written nowhere";
}

}  // namespace
