/*
 * Checks ReadUpdateDocument. It takes a document whose first 32 characters are a digest of the
 * rest and returns an outcome, an optional message, the categories, a flag telling whether the
 * category list was read to its end, and the terms. Test documents come from
 * UpdateDocumentBuilder, whose Signed() puts the matching digest in front and whose Lines() leaves
 * it off, or from SignedText for hand-written lines. A digest mismatch yields nothing at all.
 * Invalid data stops the reading but keeps what was read before it.
 */
#include "exchange/UpdateDocumentReader.h"

#include <gtest/gtest.h>

#include "tests/support/UpdateDocumentBuilder.h"
#include "text/Cp1251.h"

namespace {

using exchange::ProducerCategory;
using exchange::ProducerTerm;
using exchange::ReadUpdateDocument;
using exchange::UpdateOutcome;
using exchange_test::SignedText;
using exchange_test::UpdateDocumentBuilder;

// Two categories and two terms; term fields run key, category key, title, etiology, description.
// The second term has a negative key, an empty etiology and Cp1251 Cyrillic texts, and a complete
// reading accepts all of them.
UpdateDocumentBuilder TwoOfEach() {
  UpdateDocumentBuilder b;
  b.categories = {{"0", "General"}, {"7", text::Utf8ToCp1251("Хирургия")}};
  b.terms = {{"101", "0", "Alpha", "Greek", "The first letter"},
             {"-5", "7", text::Utf8ToCp1251("Бета"), "", text::Utf8ToCp1251("Вторая")}};
  return b;
}

TEST(UpdateDocumentReader, AWellFormedDocumentGivesItsCategoriesAndTermsInOrder) {
  const UpdateDocumentBuilder b = TwoOfEach();
  // The second case puts words after the digest on its first line; the reader passes over that
  // line, so the result is the same as for the plain document.
  const struct {
    const char* name;
    std::string document;
  } cases[] = {
      {"plain", b.Signed()},
      {"text after the digest on its line", b.Signed(" trailing words")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const exchange::UpdateDocument read = ReadUpdateDocument(c.document);
    EXPECT_EQ(read.outcome, UpdateOutcome::Complete);
    // The builder writes no message block unless info is set, and then info stays absent rather
    // than holding an empty string.
    EXPECT_FALSE(read.info.has_value());
    EXPECT_EQ(read.categories, b.categories);
    EXPECT_TRUE(read.categoriesComplete);
    EXPECT_EQ(read.terms, b.terms);
  }
}

TEST(UpdateDocumentReader, TheMessageBlockIsReadAndChangesNothingElse) {
  // An exact "<br />" becomes LF followed by CR, and an empty message block still gives a present,
  // empty message.
  const struct {
    const char* written;
    std::string message;
  } cases[] = {
      {"Hello", "Hello"},
      {"line one<br />line two<br />", "line one\n\rline two\n\r"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    UpdateDocumentBuilder b = TwoOfEach();
    b.info = c.written;
    const exchange::UpdateDocument read = ReadUpdateDocument(b.Signed());
    EXPECT_EQ(read.outcome, UpdateOutcome::Complete);
    ASSERT_TRUE(read.info.has_value());
    EXPECT_EQ(*read.info, c.message);
    EXPECT_EQ(read.categories, b.categories);
    EXPECT_EQ(read.terms, b.terms);
  }
}

// Only the exact form "<br />" is decoded. Entities, quotes, tags, blanks around and inside a
// name, and "<br/>" without its blank all come through unchanged, so "<br /><br/>" gives LF CR
// followed by "<br/>".
TEST(UpdateDocumentReader, ValuesKeepTheirTextAndOnlyLineBreaksAreDecoded) {
  UpdateDocumentBuilder b;
  b.categories = {{"1", " spaced  name "}};
  b.terms = {{"2", "1", "x &amp; y", "a\"b", "a<br />b"}, {"3", "1", "<b>bold</b>", "", "<br /><br/>"}};
  const exchange::UpdateDocument read = ReadUpdateDocument(b.Signed());
  ASSERT_EQ(read.outcome, UpdateOutcome::Complete);
  EXPECT_EQ(read.categories[0].name, " spaced  name ");
  ASSERT_EQ(read.terms.size(), 2u);
  EXPECT_EQ(read.terms[0].title, "x &amp; y");
  EXPECT_EQ(read.terms[0].etiology, "a\"b");
  EXPECT_EQ(read.terms[0].description, std::string("a\n\rb"));
  EXPECT_EQ(read.terms[1].title, "<b>bold</b>");
  EXPECT_EQ(read.terms[1].description, "\n\r<br/>");
}

// Nothing is taken from a document whose digest does not match, letter case included.
TEST(UpdateDocumentReader, ADigestMismatchYieldsNothing) {
  // Each broken copy makes one kind of change: the digest put in lower case, one letter of a title
  // changed, or the last character removed.
  const std::string good = TwoOfEach().Signed();
  std::string lowerCase = good;
  for (std::size_t i = 0; i < 32; ++i) lowerCase[i] = static_cast<char>(std::tolower(lowerCase[i]));
  std::string changedByte = good;
  changedByte[good.find("Alpha")] = 'a';
  std::string changedLineEnd = good;
  changedLineEnd.pop_back();
  const struct {
    const char* name;
    std::string document;
  } cases[] = {
      {"lower-case digest", lowerCase},
      {"a changed byte", changedByte},
      {"a byte less at the end", changedLineEnd},
      {"unsigned", TwoOfEach().Lines()},
      {"shorter than a digest", "D41D8CD98F00B204E9800998ECF8427"},
      {"empty", ""},
  };
  // The unchanged document must pass first, so each failure below comes from its one change.
  ASSERT_EQ(ReadUpdateDocument(good).outcome, UpdateOutcome::Complete);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const exchange::UpdateDocument read = ReadUpdateDocument(c.document);
    EXPECT_EQ(read.outcome, UpdateOutcome::DigestMismatch);
    EXPECT_FALSE(read.info.has_value());
    EXPECT_TRUE(read.categories.empty());
    EXPECT_TRUE(read.terms.empty());
  }
}

// Invalid data ends the reading where it is found; what was read before it is still applied.
TEST(UpdateDocumentReader, InvalidDataKeepsWhatWasReadBeforeIt) {
  // A fault among the categories leaves the flag false and no terms. A fault among the terms
  // leaves the categories complete and keeps the terms read before it.
  const struct {
    const char* name;
    std::string document;
    std::size_t categories;
    bool categoriesComplete;
    std::size_t terms;
  } cases[] = {
      {"no category", [] { UpdateDocumentBuilder b = TwoOfEach(); b.categories.clear(); return b.Signed(); }(), 0,
       false, 0},
      {"first category line not <section>",
       SignedText("\n<update>\n<sections>\n <section>\n<uid>1</uid>\n<name>n</name>\n</section>\n</sections>\n"), 0,
       false, 0},
      {"second category key not a number",
       [] { UpdateDocumentBuilder b = TwoOfEach(); b.categories[1].uid = "7a"; return b.Signed(); }(), 1, false, 0},
      {"category key missing its closing tag",
       [] { UpdateDocumentBuilder b = TwoOfEach(); b.categories[0].uid = "0</ui"; return b.Signed(); }(), 0, false, 0},
      {"first term key empty", [] { UpdateDocumentBuilder b = TwoOfEach(); b.terms[0].uid = ""; return b.Signed(); }(),
       2, true, 0},
      {"second term's category key not a number",
       [] { UpdateDocumentBuilder b = TwoOfEach(); b.terms[1].sectionUid = "x"; return b.Signed(); }(), 2, true, 1},
      {"no term", [] { UpdateDocumentBuilder b = TwoOfEach(); b.terms.clear(); return b.Signed(); }(), 2, true, 0},
      {"a line end after </update>",
       [] { UpdateDocumentBuilder b = TwoOfEach(); b.ending = "</update>\n"; return b.Signed(); }(), 2, true, 2},
      {"something else than </update> at the end",
       [] { UpdateDocumentBuilder b = TwoOfEach(); b.ending = "</updates>"; return b.Signed(); }(), 2, true, 2},
      // A last line with every tag of a term and no line end would be read again and again.
      {"a whole term on a last line without line end",
       [] {
         // This last line holds every tag a term needs. The cursor stays on a last line without a
         // line end, so the term is taken once and the reading then stops as invalid with three
         // terms.
         UpdateDocumentBuilder b = TwoOfEach();
         b.ending = "<uid>9</uid><section_uid>0</section_uid><title>t</title>";
         return b.Signed();
       }(),
       2, true, 3},
      {"a whole category on a last line without line end",
       SignedText("\n<update>\n<sections>\n<section>\n<uid>1</uid>\n<name>n</name>\n</section>\n<uid>2</uid><name>m</name>"),
       2, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const exchange::UpdateDocument read = ReadUpdateDocument(c.document);
    EXPECT_EQ(read.outcome, UpdateOutcome::InvalidData);
    EXPECT_EQ(read.categories.size(), c.categories);
    EXPECT_EQ(read.categoriesComplete, c.categoriesComplete);
    EXPECT_EQ(read.terms.size(), c.terms);
  }
}

// Each value is taken after a fixed count of dropped lines, from the first tags found after that.
TEST(UpdateDocumentReader, ValuesAreFoundByLineCountNotByElement) {
  // The key line has words around its tags. The lines "closing, not examined" and "anything" are
  // only counted, never searched for their own content.
  const std::string lines =
      "\n<update>\n<sections>\n<section>\nignored <uid>4</uid> here\n<name>N</name>\nclosing, not examined\n"
      "</sections>\nanything\n<uid>5</uid>\n<section_uid>4</section_uid>\n<title>T</title>\n"
      "<description>D</description>\n<etiology>E</etiology>\nanything\n</update>";
  const exchange::UpdateDocument read = ReadUpdateDocument(SignedText(lines));
  ASSERT_EQ(read.outcome, UpdateOutcome::Complete);
  EXPECT_EQ(read.categories, (std::vector<ProducerCategory>{{"4", "N"}}));
  // The etiology is searched from the description's line and found on the next one; the
  // description is searched from the etiology's line and its tag lies behind: no closing tag after.
  EXPECT_EQ(read.terms, (std::vector<ProducerTerm>{{"5", "4", "T", "E", ""}}));
}

// The message is a fixed Cp1251 sentence with the given text appended directly and nothing after
// it.
TEST(UpdateDocumentReader, TheInvalidDataMessageEndsWithTheSupportAddress) {
  EXPECT_EQ(exchange::InvalidUpdateDataMessage("help@example.org"),
            text::Utf8ToCp1251("Сервер вернул неверные данные. Сообщите разработчикам на help@example.org"));
}

}  // namespace
