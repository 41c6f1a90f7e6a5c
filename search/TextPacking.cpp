#include "search/TextPacking.h"

#include <zlib.h>

#include <stdexcept>

#include "search/TextDictionary.h"
#include "text/Inflater.h"

namespace search {
namespace {

const Bytef* Dictionary() { return reinterpret_cast<const Bytef*>(TextDictionary().data()); }
// scripts/text-dictionary.py keeps it within the window.
uInt DictionarySize() { return static_cast<uInt>(TextDictionary().size()); }
// Raw deflate: the index needs no header or checksum of its own (the index's format mark names
// the dictionary instead). A window of 8 KB holds the dictionary, and a small stream is cheap to
// copy for each text.
constexpr int kWindowBits = -13;
constexpr int kMemoryLevel = 6;

// A stream that has taken the dictionary in, one per thread: taking it in costs far more than
// deflating a short article, and a copy of the prepared stream costs less.
class PreparedStream {
 public:
  PreparedStream() {
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2");
    deflateSetDictionary(&stream_, Dictionary(), DictionarySize());
  }
  ~PreparedStream() { deflateEnd(&stream_); }
  PreparedStream(const PreparedStream&) = delete;
  PreparedStream& operator=(const PreparedStream&) = delete;

  void CopyTo(z_stream& fresh) {
    if (deflateCopy(&fresh, &stream_) != Z_OK) throw std::runtime_error("deflateCopy");
  }

 private:
  z_stream stream_{};
};

}  // namespace

std::string PackText(std::string_view text) {
  thread_local PreparedStream prepared;
  z_stream stream{};
  prepared.CopyTo(stream);
  std::string packed(deflateBound(&stream, static_cast<uLong>(text.size())) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return packed;
}

std::string UnpackText(std::string_view packed) {
  text::Inflater inflater(-kWindowBits, TextDictionary());
  std::string text;
  if (inflater.Inflate(packed, text, std::string::npos) != text::Inflater::Step::Ended)
    throw std::runtime_error("the index holds a text it cannot unpack");
  return text;
}

}  // namespace search
