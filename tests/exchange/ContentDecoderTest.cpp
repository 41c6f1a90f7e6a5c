// The decoding of a reply's Content-Encoding while it arrives: which codings are taken, pieces of
// any size, streams of several members, the bound on what comes out.
#include "exchange/ContentDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Gzip.h"

namespace {

using exchange::ContentDecoder;
using Result = exchange::ContentDecoder::Result;

// Codings match regardless of case and surrounding spaces; a list passes only when its one coding
// besides identity is gzip, so stacked gzip or any other coding is refused.
TEST(ContentDecoder, TakesGzipAndIdentityOnly) {
  const struct {
    const char* coding;
    bool taken;
  } cases[] = {{"", true},          {"identity", true}, {"gzip", true},      {"GZip", true},
               {"x-gzip", true},    {" gzip ", true},   {"identity, gzip", true}, {"gzip, identity", true},
               {"compress", false}, {"deflate", false}, {"br", false},       {"gzip, gzip", false},
               {"gzip, br", false}, {"zstd", false}};
  for (const auto& c : cases) EXPECT_EQ(ContentDecoder::Supports(c.coding), c.taken) << c.coding;
}

// Whatever the network cuts the body into, the text comes out whole; a second member follows on.
TEST(ContentDecoder, DecodesPiecesOfAnySizeAndStreamsOfSeveralMembers) {
  std::string text;
  // i * 7 % 26 steps through the alphabet by seven ('h' at i = 1, 'o' at i = 2), so the text is no
  // single repeated byte.
  for (int i = 0; i < 20000; ++i) text += static_cast<char>('a' + i * 7 % 26);
  const std::string body = testing_support::Gzip(text) + testing_support::Gzip("tail");
  // One byte, an odd seven, a common buffer size and the whole body at once.
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, body.size()}) {
    SCOPED_TRACE(piece);
    ContentDecoder decoder("gzip");
    std::string out;
    // The 1 MiB bound is far above the 20004 decoded bytes, so only a decoding fault fails here.
    for (std::size_t at = 0; at < body.size(); at += piece)
      ASSERT_EQ(decoder.Feed(std::string_view(body).substr(at, piece), out, 1 << 20), Result::Ok);
    EXPECT_EQ(decoder.Finish(), Result::Ok);
    EXPECT_TRUE(out == text + "tail") << out.size();
  }
}

TEST(ContentDecoder, StopsAtTheBoundAndTellsACutOrDamagedStream) {
  const std::string text(5000, 'z');
  const std::string body = testing_support::Gzip(text);
  for (const char* coding : {"gzip", "identity"}) {
    SCOPED_TRACE(coding);
    const std::string& given = std::string(coding) == "gzip" ? body : text;
    std::string exact;
    // A bound equal to the decoded size is still Ok; one byte less gives TooLong, with no more
    // than the bound written.
    EXPECT_EQ(ContentDecoder(coding).Feed(given, exact, 5000), Result::Ok);
    EXPECT_EQ(exact.size(), 5000u);
    std::string over;
    EXPECT_EQ(ContentDecoder(coding).Feed(given, over, 4999), Result::TooLong);
    EXPECT_LE(over.size(), 4999u);
  }
  ContentDecoder cut("gzip");
  std::string out;
  // Dropping the last four bytes cuts the gzip trailer; Feed still takes the rest and only Finish
  // tells the damage.
  EXPECT_EQ(cut.Feed(std::string_view(body).substr(0, body.size() - 4), out, 1 << 20), Result::Ok);
  EXPECT_EQ(cut.Finish(), Result::Damaged);
  EXPECT_FALSE(cut.Problem().empty());
  ContentDecoder garbage("gzip");
  // Bytes after a whole member that start no new one are damage, reported by Feed itself.
  EXPECT_EQ(garbage.Feed(body + "not gzip", out, 1 << 20), Result::Damaged);
  ContentDecoder empty("gzip");
  EXPECT_EQ(empty.Finish(), Result::Ok) << "no body at all, as for a 204";
}

}  // namespace
