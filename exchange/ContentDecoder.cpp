/*
 * Decodes a reply body as its Content-Encoding says. Supports and the constructor both read the
 * header through Codings, so an empty list, or only "identity", passes bytes through unchanged,
 * while a gzip coding gets an Inflater. Feed appends bounded output and keeps the first problem,
 * after which Feed and Finish both report Damaged.
 */
#include "exchange/ContentDecoder.h"

#include <algorithm>
#include <vector>

#include "text/AnsiCase.h"
#include "text/Inflater.h"

namespace exchange {
namespace {

// The codings of the header's list, trimmed and lowered, "identity" left out.
std::vector<std::string> Codings(std::string_view contentEncoding) {
  std::vector<std::string> codings;
  while (!contentEncoding.empty()) {
    const std::size_t comma = contentEncoding.find(',');
    std::string_view coding = contentEncoding.substr(0, comma);
    // The last piece has no comma after it and takes the rest. Example: " GZip , identity" gives
    // just "gzip".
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
  // "gzip, gzip" gives two codings and is refused.
  return codings.empty() || (codings.size() == 1 && (codings[0] == "gzip" || codings[0] == "x-gzip"));
}

ContentDecoder::ContentDecoder(std::string_view contentEncoding) {
  // Relies on Supports having passed: any remaining coding is taken to be gzip.
  if (!Codings(contentEncoding).empty()) gzip_ = std::make_unique<text::Inflater>();
}

ContentDecoder::~ContentDecoder() = default;

ContentDecoder::Result ContentDecoder::Feed(std::string_view piece, std::string& out, std::size_t maxOut) {
  if (!problem_.empty()) return Result::Damaged;
  if (!gzip_) {
    // The room left is clamped at zero. Example: maxOut 10, out 8, a piece of 3: 3 > 2, so TooLong
    // and nothing is appended.
    if (piece.size() > maxOut - std::min(maxOut, out.size())) return Result::TooLong;
    out.append(piece);
    return Result::Ok;
  }
  // Marks that coded bytes arrived, so an empty body is not later called cut short.
  if (!piece.empty()) fed_ = true;
  while (!piece.empty()) {
    // A stream of several members goes on with the next one, as gunzip reads it.
    if (streamEnded_) {
      // A new member is only started once more input follows the end of the previous one.
      gzip_->Reset();
      streamEnded_ = false;
    }
    switch (gzip_->Inflate(piece, out, maxOut)) {
      case text::Inflater::Step::Ended: streamEnded_ = true; break;
      case text::Inflater::Step::NeedsInput: break;
      case text::Inflater::Step::Full: return Result::TooLong;
      case text::Inflater::Step::Damaged: problem_ = gzip_->Problem(); return Result::Damaged;
      case text::Inflater::Step::NoMemory: problem_ = "the gzip decoder ran out of memory"; return Result::Damaged;
    }
  }
  return Result::Ok;
}

ContentDecoder::Result ContentDecoder::Finish() {
  if (!problem_.empty()) return Result::Damaged;
  // Fed input that never reached a member's end means the body was cut off.
  if (gzip_ && fed_ && !streamEnded_) {
    problem_ = "the gzip stream ends before its end";
    return Result::Damaged;
  }
  return Result::Ok;
}

}  // namespace exchange
