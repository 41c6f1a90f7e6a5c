#pragma once
// A zlib inflater set up for one gzip (RFC 1952) stream, with the header it reports into; zlib
// keeps pointers to both, so the object stays where it was made.
#include <zlib.h>

namespace exchange {

class GzipInflater {
 public:
  GzipInflater();  // throws std::runtime_error when zlib cannot start
  ~GzipInflater();
  GzipInflater(const GzipInflater&) = delete;
  GzipInflater& operator=(const GzipInflater&) = delete;

  z_stream& stream() { return stream_; }
  bool headerRead() const { return header_.done == 1; }
  // Ready for the next member of a stream made of several.
  void Reset();

 private:
  z_stream stream_{};
  gz_header header_{};
};

}  // namespace exchange
