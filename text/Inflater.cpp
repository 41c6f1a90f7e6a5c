#include "text/Inflater.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace text {
namespace {

// What one call of inflate may write. The text grows by that much (zero-filled) before each call:
// at first about what the input likely gives, so that a short text or a small slice of a body
// costs no large block, then more while the calls fill all they are given.
constexpr std::size_t kSmallestPiece = 1024;
constexpr std::size_t kLargestPiece = 64 * 1024;
constexpr std::size_t kLikelyGrowth = 8;

}  // namespace

struct Inflater::State {
  z_stream stream{};
  gz_header header{};
  bool gzip = false;
  std::string_view dictionary;  // a raw stream's, taken again after a Reset
  std::string problem;

  void TakeDictionary() {
    if (!dictionary.empty())
      inflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                           static_cast<uInt>(dictionary.size()));
  }
};

Inflater::Inflater() : state_(std::make_unique<State>()) {
  state_->gzip = true;
  if (inflateInit2(&state_->stream, 16 + MAX_WBITS) != Z_OK)
    throw std::runtime_error("The gzip decoder could not start");
  inflateGetHeader(&state_->stream, &state_->header);
}

Inflater::Inflater(int windowBits, std::string_view dictionary) : state_(std::make_unique<State>()) {
  if (inflateInit2(&state_->stream, -windowBits) != Z_OK) throw std::runtime_error("The inflater could not start");
  state_->dictionary = dictionary;
  // A raw stream takes its dictionary before the first byte.
  state_->TakeDictionary();
}

Inflater::~Inflater() {
  if (state_) inflateEnd(&state_->stream);
}

Inflater::Inflater(Inflater&&) noexcept = default;

Inflater& Inflater::operator=(Inflater&& other) noexcept {
  if (state_) inflateEnd(&state_->stream);
  state_ = std::move(other.state_);
  return *this;
}

Inflater::Step Inflater::Inflate(std::string_view& input, std::string& out, std::size_t maxOut) {
  z_stream& stream = state_->stream;
  std::size_t piece = std::clamp(input.size() * kLikelyGrowth, kSmallestPiece, kLargestPiece);
  for (;;) {
    // zlib counts input in 32-bit units; a larger input is fed in slices.
    const std::size_t slice = std::min<std::size_t>(input.size(), UINT_MAX);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(slice);
    // One byte of room past the bound tells a stream that goes on from one that ends there.
    const std::size_t filled = out.size();
    // The room the text already has is filled before it grows: a caller that reserved the whole
    // output gets it without a copy.
    const std::size_t spare = out.capacity() - filled;
    const std::size_t wanted = spare > 0 ? std::min(spare, piece) : piece;
    const std::size_t left = maxOut - std::min(maxOut, filled);
    const std::size_t room = left < wanted ? left + 1 : wanted;
    out.resize(filled + room);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    out.resize(filled + room - stream.avail_out);
    input.remove_prefix(slice - stream.avail_in);

    if (out.size() > maxOut) {
      out.resize(std::max(maxOut, filled));
      return Step::Full;
    }
    if (result == Z_STREAM_END) return Step::Ended;
    if (result == Z_MEM_ERROR) return Step::NoMemory;
    if (result == Z_DATA_ERROR || result == Z_STREAM_ERROR || result == Z_NEED_DICT) {
      state_->problem = stream.msg ? stream.msg : "zlib error " + std::to_string(result);
      return Step::Damaged;
    }
    // Room left over with all input taken: zlib holds nothing more to write.
    if (input.empty() && stream.avail_out > 0) return Step::NeedsInput;
    if (stream.avail_out == 0) piece = std::min(2 * piece, kLargestPiece);
  }
}

bool Inflater::HeaderRead() const { return state_->header.done == 1; }

void Inflater::Reset() {
  inflateReset(&state_->stream);
  state_->problem.clear();
  if (state_->gzip) {
    state_->header = {};
    inflateGetHeader(&state_->stream, &state_->header);
  }
  state_->TakeDictionary();
}

const std::string& Inflater::Problem() const { return state_->problem; }

}  // namespace text
