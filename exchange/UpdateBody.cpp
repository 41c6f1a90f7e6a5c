#include "exchange/UpdateBody.h"

#include <algorithm>

#include "exchange/UpdateDownloadError.h"
#include "text/Inflater.h"

namespace exchange {
namespace {

// Room for the whole document at the first go, when the body is a gzip stream ending in its
// trailer: the length there, as far as the body could hold it (deflate shrinks at most 1032 to 1)
// and the bound allows. Only room: the document grows past it or stops short of it all the same.
std::size_t LikelyDocumentSize(std::string_view body, std::size_t maxDocumentBytes) {
  if (body.size() < 18) return 0;  // less than a gzip header and trailer
  const auto byte = [&](std::size_t fromEnd) {
    return static_cast<std::size_t>(static_cast<unsigned char>(body[body.size() - fromEnd]));
  };
  const std::size_t trailerLength = byte(4) | byte(3) << 8 | byte(2) << 16 | byte(1) << 24;
  return std::min({trailerLength, body.size() * 1032, maxDocumentBytes}) + 1;
}

UpdateDownloadError TooLarge(std::size_t maxDocumentBytes) {
  return UpdateDownloadError("The update document is larger than " + std::to_string(maxDocumentBytes) + " bytes");
}

void RequireWithinBound(std::size_t size, std::size_t maxDocumentBytes) {
  if (size > maxDocumentBytes) throw TooLarge(maxDocumentBytes);
}

bool BeginsAsGzip(std::string_view body) {
  return body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f && static_cast<unsigned char>(body[1]) == 0x8b;
}

}  // namespace

std::string UnpackUpdateBody(std::string&& body, std::size_t maxDocumentBytes) {
  if (BeginsAsGzip(body)) return UnpackUpdateBody(std::string_view(body), maxDocumentBytes);
  RequireWithinBound(body.size(), maxDocumentBytes);
  return std::move(body);
}

std::string UnpackUpdateBody(std::string_view body, std::size_t maxDocumentBytes) {
  text::Inflater inflater;
  // Inflated straight into the document, which grows in large steps: no piece buffer to copy from.
  std::string document;
  document.reserve(LikelyDocumentSize(body, maxDocumentBytes));
  std::string_view input = body;
  const text::Inflater::Step step = inflater.Inflate(input, document, maxDocumentBytes);
  switch (step) {
    case text::Inflater::Step::Ended: return document;
    case text::Inflater::Step::Full: throw TooLarge(maxDocumentBytes);
    case text::Inflater::Step::NoMemory: throw UpdateDownloadError("The gzip decoder ran out of memory");
    case text::Inflater::Step::NeedsInput:
    case text::Inflater::Step::Damaged: break;
  }
  if (!inflater.HeaderRead()) {
    RequireWithinBound(body.size(), maxDocumentBytes);
    return std::string(body);
  }
  if (step == text::Inflater::Step::NeedsInput)
    throw UpdateDownloadError("The gzip body ends before its compressed data does");
  RequireWithinBound(document.size() + body.size(), maxDocumentBytes);
  document.append(body);
  return document;
}

}  // namespace exchange
