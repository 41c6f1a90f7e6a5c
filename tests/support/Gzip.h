#pragma once
// A gzip stream (RFC 1952) of a text, made by zlib itself, as a producer's server sends an update.
#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

std::string Gzip(const std::string& text);

// A raw deflate stream (no header, no checksum) of windowBits, made against `dictionary`.
std::string RawDeflate(std::string_view text, int windowBits, std::string_view dictionary);

// A small body that inflates to `size` zero bytes, made without the test holding them. Beyond
// 2 MiB the checksum and length in its trailer are those of less data; a decoder that keeps to a
// bound stops long before the trailer.
std::string GzipOfZeros(std::size_t size);

}  // namespace testing_support
