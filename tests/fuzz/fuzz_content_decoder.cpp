// A reply's gzip coding decoded from any bytes: the first byte chooses the size of the pieces the
// network delivers, the rest is the body. Whatever the pieces, the result and the text are those
// of the body fed at once, and the text never grows past the bound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/ContentDecoder.h"

namespace {

constexpr std::size_t kBound = 1 << 20;

exchange::ContentDecoder::Result Decode(std::string_view body, std::size_t piece, std::string& out) {
  exchange::ContentDecoder decoder("gzip");
  for (std::size_t at = 0; at < body.size(); at += piece) {
    const auto result = decoder.Feed(body.substr(at, piece), out, kBound);
    if (result != exchange::ContentDecoder::Result::Ok) return result;
  }
  return decoder.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 64 + 1;
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string whole;
  std::string pieces;
  const auto wholeResult = Decode(body, body.size() + 1, whole);
  const auto piecesResult = Decode(body, piece, pieces);
  if (whole.size() > kBound || pieces.size() > kBound) std::abort();
  if (wholeResult != piecesResult) std::abort();
  if (wholeResult == exchange::ContentDecoder::Result::Ok && whole != pieces) std::abort();
  return 0;
}
