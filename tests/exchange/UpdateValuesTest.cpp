// The pieces the update reader takes values with: the digest split, the tag extraction, the line
// cursor and the key test.
#include <gtest/gtest.h>

#include "exchange/UpdateCursor.h"
#include "exchange/UpdateDigest.h"
#include "exchange/UpdateDownloadError.h"
#include "exchange/UpdateKey.h"

namespace {

// The split takes the first 32 characters as the expected digest and the rest as the text.
// Verified compares the expected digest with the text's digest in upper-case hex, so lower case
// fails, and a shorter document is all digest with an empty text.
TEST(UpdateDigest, TheFirst32CharactersAreTheDigestOfAllAfterThem) {
  const struct {
    std::string document;
    std::string expected;
    std::string text;
    bool verified;
  } cases[] = {
      {"D41D8CD98F00B204E9800998ECF8427E", "D41D8CD98F00B204E9800998ECF8427E", "", true},
      {"900150983CD24FB0D6963F7D28E17F72abc", "900150983CD24FB0D6963F7D28E17F72", "abc", true},
      {"900150983cd24fb0d6963f7d28e17f72abc", "900150983cd24fb0d6963f7d28e17f72", "abc", false},
      {"900150983CD24FB0D6963F7D28E17F72abcd", "900150983CD24FB0D6963F7D28E17F72", "abcd", false},
      {"D41D8CD98F00B204", "D41D8CD98F00B204", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const exchange::SignedUpdateText split = exchange::SplitUpdateDigest(c.document);
    EXPECT_EQ(split.expectedDigest, c.expected);
    EXPECT_EQ(split.text, c.text);
    EXPECT_EQ(split.Verified(), c.verified);
  }
}

// Both tags are matched exactly, brackets and letter case included, so "<uid>" is not found inside
// "<section_uid>". A closing tag placed before the opening one, or missing, gives an empty value,
// and only the exact "<br />" is decoded.
TEST(ExtractTag, TakesTheTextBetweenTheFirstTagsWithLineBreaksDecoded) {
  const struct {
    std::string text;
    std::string name;
    std::string value;
  } cases[] = {
      {"<uid>12</uid>\n<uid>13</uid>", "uid", "12"},
      {"x\n<name>a b</name> tail", "name", "a b"},
      {"<section_uid>3</section_uid><uid>4</uid>", "uid", "4"},
      {"<description>a<br />b</description>", "description", "a\n\rb"},
      {"<title><br /><br /></title>", "title", "\n\r\n\r"},
      {"<title>a<br/>b<BR /></title>", "title", "a<br/>b<BR />"},
      {"<uid>12", "uid", ""},
      {"<uid>12</UID>", "uid", ""},
      {"</uid><uid>1</uid>", "uid", ""},
      {"", "uid", ""},
      // Without an opening tag the value starts where the tag's length ends, as TextBetween does.
      {"0123456789</uid>", "uid", "456789"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exchange::ExtractTag(c.text, c.name), c.value);
  }
}

// DropLine removes up to and including the next LF, so an empty line counts as one line. The last
// line has no LF, and dropping leaves it in place.
TEST(UpdateCursor, DropsWholeLinesAndStaysOnTheLastOne) {
  exchange::UpdateCursor cursor("one\ntwo\n\nlast");
  EXPECT_TRUE(cursor.BeginsWith("one"));
  cursor.DropLine();
  EXPECT_EQ(cursor.Rest(), "two\n\nlast");
  cursor.DropLines(2);
  EXPECT_EQ(cursor.Rest(), "last");
  EXPECT_FALSE(cursor.BeginsWith("Last"));
  cursor.DropLines(3);
  EXPECT_EQ(cursor.Rest(), "last");
}

// The search starts at the cursor, so a tag on a dropped line is no longer found, and after the
// final LF nothing is left to search.
TEST(UpdateCursor, ExtractsFromItsPositionOn) {
  exchange::UpdateCursor cursor("<uid>1</uid>\n<uid>2</uid>\n");
  EXPECT_EQ(cursor.ExtractTag("uid"), "1");
  cursor.DropLine();
  EXPECT_EQ(cursor.ExtractTag("uid"), "2");
  cursor.DropLine();
  EXPECT_EQ(cursor.ExtractTag("uid"), "");
}

// The cursor finds its tags from lists made once; walked line by line it must give what the search
// over the whole rest gives: values without closing tags, one closed lines later, tags missing.
TEST(UpdateCursor, GivesWhatTheSearchOverTheRestGivesOnEveryLine) {
  const std::string documents[] = {
      "<title>a\n<title>b</title>\n<title>c\n<etiology>x</etiology>\n</title>tail\n<title>d",
      "<uid>1\n<uid>2\n<uid>3</uid><uid>4</uid>\n</uid>\n<uid>",
      "0123456789</uid>\n<uid>5</uid>\n",
      "<name></name>\n</name><name>7</name>\n<name>8<br />9\n</name>\n",
      "\n\n<description>no end\n",
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    for (const char* name : {"title", "uid", "name", "etiology", "description"}) {
      exchange::UpdateCursor cursor(document);
      // Eight steps is more than any of these documents has lines, so steps on the last line,
      // where dropping changes nothing, are compared too.
      for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(cursor.ExtractTag(name), exchange::ExtractTag(cursor.Rest(), name)) << name << " line " << line;
        cursor.DropLine();
      }
    }
  }
}

TEST(UpdateCursor, ValuesOverlappingBeyondTheDocumentsSizeEndTheReading) {
  // Each title runs to the one closing tag at the end: together far more than the document.
  std::string document;
  // Each line opens a title that only the single closing tag at the end closes, so the value taken
  // on each line holds all later lines.
  for (int i = 0; i < 100; ++i) document += "<title>" + std::string(50, 'a') + "\n";
  document += "</title>";
  exchange::UpdateCursor cursor(document);
  EXPECT_THROW(
      {
        for (int i = 0; i < 100; ++i) {
          cursor.ExtractTag("title");
          cursor.DropLine();
        }
      },
      exchange::UpdateDownloadError);
}

// An optional single sign, then decimal digits only, leading zeros allowed, within the signed
// 32-bit range. Blanks, line ends, hex forms, decimal points and a bare sign are refused.
TEST(IsIntegerKey, AcceptsSignedDecimalNumbersWithin32Bits) {
  const struct {
    const char* text;
    bool integer;
  } cases[] = {
      {"0", true},           {"42", true},          {"007", true},         {"-7", true},
      {"+7", true},          {"2147483647", true},  {"-2147483648", true}, {"", false},
      {"-", false},          {"+", false},          {" 1", false},         {"1 ", false},
      {"1\n", false},        {"2147483648", false}, {"-2147483649", false}, {"99999999999999999999", false},
      {"1a", false},         {"$1F", false},        {"0x10", false},       {"1.0", false},
      {"--1", false},        {"+-1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(exchange::IsIntegerKey(c.text), c.integer) << '"' << c.text << '"';
}

}  // namespace
