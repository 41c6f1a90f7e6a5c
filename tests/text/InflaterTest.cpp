/*
 * Checks text::Inflater, which decodes a gzip or raw deflate stream from a string_view into a
 * string, up to a byte bound, and reports a Step. The tests feed input whole and in slices, use
 * bounds smaller than the document, inflate into a reserved buffer, and try damaged bytes, two
 * streams in a row, and a preset dictionary.
 */
#include "text/Inflater.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Gzip.h"

namespace {

using Step = text::Inflater::Step;

// Long enough for several of the inflater's pieces, varied enough not to shrink to nothing.
std::string Document() {
  std::string s;
  // Multiplying by 7919 modulo 100003 makes each line's number differ from its neighbours'. The
  // loop stops at the first length of 300000 bytes or more.
  for (int i = 0; s.size() < 300000; ++i) s += "line " + std::to_string(i * 7919 % 100003) + " of the document\n";
  return s;
}

TEST(Inflater, AGzipStreamWholeOrInSlicesEndsWithItsText) {
  const std::string document = Document();
  // The bytes after the stream check that Inflate stops at the stream's end and leaves them in the
  // input.
  const std::string body = testing_support::Gzip(document) + "after";
  for (const std::size_t slice : {body.size(), std::size_t{1}, std::size_t{7}, std::size_t{70000}}) {
    text::Inflater inflater;
    std::string out;
    std::string_view rest = body;
    Step step = Step::NeedsInput;
    while (step == Step::NeedsInput && !rest.empty()) {
      std::string_view input = rest.substr(0, slice);
      step = inflater.Inflate(input, out, document.size());
      // Inflate shortens input by what it consumed, so rest moves on by the slice length minus
      // what is left. For example, a 7-byte slice with 3 bytes unread moves rest on by 4. The min
      // covers the final, shorter slice.
      rest.remove_prefix(std::min(slice, rest.size()) - input.size());
    }
    EXPECT_EQ(step, Step::Ended) << "slices of " << slice;
    EXPECT_TRUE(out == document) << "slices of " << slice;
    EXPECT_EQ(rest, "after") << "what follows the stream is left";
  }
}

TEST(Inflater, TheOutputNeverGrowsPastItsBound) {
  const std::string document = Document();
  const std::string body = testing_support::Gzip(document);
  // Every bound below the document's length, zero included, must stop with Full and exactly that
  // many leading bytes.
  for (const std::size_t bound : {document.size() - 1, std::size_t{0}, std::size_t{1000}, std::size_t{65537}}) {
    text::Inflater inflater;
    std::string out;
    std::string_view input = body;
    EXPECT_EQ(inflater.Inflate(input, out, bound), Step::Full) << bound;
    EXPECT_EQ(out, document.substr(0, bound)) << bound;
  }
  // Far past what is given: a bound the decoder keeps without holding the whole.
  text::Inflater inflater;
  std::string out;
  // 1 << 30 is 1073741824 zero bytes, and exactly 5000000 of them are expected out.
  const std::string zeros = testing_support::GzipOfZeros(std::size_t{1} << 30);
  std::string_view input = zeros;
  EXPECT_EQ(inflater.Inflate(input, out, 5000000), Step::Full);
  EXPECT_EQ(out.size(), 5000000u);
}

// The update body reserves the length the gzip trailer gives: the document is inflated into that
// room, never copied to a larger one.
TEST(Inflater, FillsTheRoomReservedBeforeGrowing) {
  const std::string document = Document();
  const std::string body = testing_support::Gzip(document);
  std::string out;
  out.reserve(document.size() + 1);
  // The data pointer must be the same after inflating, which shows the string never reallocated.
  const char* const reserved = out.data();
  std::string_view input = body;
  EXPECT_EQ(text::Inflater().Inflate(input, out, std::string::npos), Step::Ended);
  EXPECT_EQ(out.data(), reserved);
  EXPECT_TRUE(out == document);
}

TEST(Inflater, DamageIsToldAndTheHeaderSaysWhetherItWasRead) {
  const std::string body = testing_support::Gzip(Document());
  std::string damagedData = body;
  // Inverting bytes 20 and 21 damages the body after the header, so HeaderRead stays true.
  // Inverting the byte six from the end hits the CRC-32, which fills four of the eight trailer
  // bytes.
  damagedData[20] = static_cast<char>(~damagedData[20]);
  damagedData[21] = static_cast<char>(~damagedData[21]);
  std::string badTrailer = body;
  badTrailer[body.size() - 6] = static_cast<char>(~badTrailer[body.size() - 6]);
  const struct {
    const char* what;
    std::string body;
    bool headerRead;
  } cases[] = {
      {"not gzip", "plain text, not gzip at all", false},
      {"damaged data", damagedData, true},
      {"damaged checksum", badTrailer, true},
  };
  for (const auto& c : cases) {
    text::Inflater inflater;
    std::string out;
    std::string_view input = c.body;
    EXPECT_EQ(inflater.Inflate(input, out, std::string::npos), Step::Damaged) << c.what;
    EXPECT_FALSE(inflater.Problem().empty()) << c.what;
    EXPECT_EQ(inflater.HeaderRead(), c.headerRead) << c.what;
  }
}

TEST(Inflater, ResetReadsTheNextStreamOfABody) {
  // Two gzip members back to back: the first Inflate stops at the end of the first member with
  // input left on the second, and Reset readies the same object for it.
  const std::string body = testing_support::Gzip("first ") + testing_support::Gzip("second");
  text::Inflater inflater;
  std::string out;
  std::string_view input = body;
  // The 100-byte bound is far above the 12 bytes of text, so each call ends with Ended rather than
  // Full.
  ASSERT_EQ(inflater.Inflate(input, out, 100), Step::Ended);
  inflater.Reset();
  ASSERT_EQ(inflater.Inflate(input, out, 100), Step::Ended);
  EXPECT_EQ(out, "first second");
  EXPECT_TRUE(input.empty());
}

TEST(Inflater, ARawStreamNeedsTheDictionaryItWasMadeWith) {
  const std::string dictionary = "the dictionary of shared words: gastritis, acute, chronic, pain";
  const std::string text = "acute gastritis, chronic pain, acute pain";
  // The same 13 and dictionary go to RawDeflate and to the Inflater that reads its output.
  const std::string packed = testing_support::RawDeflate(text, 13, dictionary);
  {
    text::Inflater inflater(13, dictionary);
    std::string out;
    std::string_view input = packed;
    EXPECT_EQ(inflater.Inflate(input, out, std::string::npos), Step::Ended);
    EXPECT_EQ(out, text);
  }
  text::Inflater other(13, "another dictionary altogether, of other words and of another length");
  std::string out;
  std::string_view input = packed;
  const Step step = other.Inflate(input, out, std::string::npos);
  // With the wrong dictionary the decoder may fail or give other text. The test only requires that
  // it does not give the original text with Ended.
  EXPECT_FALSE(step == Step::Ended && out == text);
}

}  // namespace
