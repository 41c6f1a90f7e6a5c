/*
 * Keeps one zlib inflate stream reading gzip only, handing zlib the header record again after each
 * reset.
 */
#include "exchange/GzipInflater.h"

#include <stdexcept>

namespace exchange {

GzipInflater::GzipInflater() {
  // Adding 16 to the window bits makes zlib expect the gzip wrapper.
  if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("The gzip decoder could not start");
  inflateGetHeader(&stream_, &header_);
}

GzipInflater::~GzipInflater() { inflateEnd(&stream_); }

void GzipInflater::Reset() {
  inflateReset(&stream_);
  header_ = {};
  inflateGetHeader(&stream_, &header_);
}

}  // namespace exchange
