#include "exchange/ContentDecoder.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "exchange/GzipInflater.h"
#include "text/AnsiCase.h"

namespace exchange {
namespace {

// What one call of the inflater may write.
constexpr std::size_t kPiece = 64 * 1024;

// The codings of the header's list, trimmed and lowered, "identity" left out.
std::vector<std::string> Codings(std::string_view contentEncoding) {
  std::vector<std::string> codings;
  while (!contentEncoding.empty()) {
    const std::size_t comma = contentEncoding.find(',');
    std::string_view coding = contentEncoding.substr(0, comma);
    contentEncoding.remove_prefix(comma == std::string_view::npos ? contentEncoding.size() : comma + 1);
    while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t')) coding.remove_prefix(1);
    while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t')) coding.remove_suffix(1);
    const std::string lowered = text::AnsiLowerCase(coding);
    if (!lowered.empty() && lowered != "identity") codings.push_back(lowered);
  }
  return codings;
}

}  // namespace

bool ContentDecoder::Supports(std::string_view contentEncoding) {
  const std::vector<std::string> codings = Codings(contentEncoding);
  return codings.empty() || (codings.size() == 1 && (codings[0] == "gzip" || codings[0] == "x-gzip"));
}

ContentDecoder::ContentDecoder(std::string_view contentEncoding) {
  if (!Codings(contentEncoding).empty()) gzip_ = std::make_unique<GzipInflater>();
}

ContentDecoder::~ContentDecoder() = default;

ContentDecoder::Result ContentDecoder::Feed(std::string_view piece, std::string& out, std::size_t maxOut) {
  if (!problem_.empty()) return Result::Damaged;
  if (!gzip_) {
    if (piece.size() > maxOut - std::min(maxOut, out.size())) return Result::TooLong;
    out.append(piece);
    return Result::Ok;
  }
  if (!piece.empty()) fed_ = true;
  z_stream& stream = gzip_->stream();
  while (!piece.empty()) {
    // A stream of several members goes on with the next one, as gunzip reads it.
    if (streamEnded_) {
      gzip_->Reset();
      streamEnded_ = false;
    }
    const std::size_t slice = std::min<std::size_t>(piece.size(), UINT_MAX);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    stream.avail_in = static_cast<uInt>(slice);
    int result = Z_OK;
    do {
      // One byte past the bound at most, to tell a body of the bound from a longer one: `out`
      // never needs more room than that, so it never grows past it by doubling.
      const std::size_t filled = out.size();
      const std::size_t left = maxOut - std::min(maxOut, filled);
      const std::size_t room = left >= kPiece ? kPiece : left + 1;
      out.resize(filled + room);
      stream.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
      stream.avail_out = static_cast<uInt>(room);
      result = inflate(&stream, Z_NO_FLUSH);
      out.resize(filled + room - stream.avail_out);
      if (out.size() > maxOut) {
        out.resize(maxOut);
        return Result::TooLong;
      }
      if (result == Z_DATA_ERROR || result == Z_STREAM_ERROR || result == Z_NEED_DICT || result == Z_MEM_ERROR) {
        problem_ = stream.msg ? stream.msg : "zlib error " + std::to_string(result);
        return Result::Damaged;
      }
    } while (result != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
    piece.remove_prefix(slice - stream.avail_in);
    if (result == Z_STREAM_END) streamEnded_ = true;
  }
  return Result::Ok;
}

ContentDecoder::Result ContentDecoder::Finish() {
  if (!problem_.empty()) return Result::Damaged;
  if (gzip_ && fed_ && !streamEnded_) {
    problem_ = "the gzip stream ends before its end";
    return Result::Damaged;
  }
  return Result::Ok;
}

}  // namespace exchange
