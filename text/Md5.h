#pragma once
// MD5 message digests (RFC 1321), computed by OpenSSL. Update documents are checked against the
// producer's digest with Md5ToHex(Md5OfText(document)); the hexadecimal form is upper case.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace text {

// A digest being fed; empty before Md5Begin and after Md5End.
struct Md5Context {
  struct Free {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> digest;
};

// A, B, C, D, each least significant byte first.
using Md5Digest = std::array<unsigned char, 16>;

// Throw std::runtime_error when the library refuses MD5 (a system that forbids it).
void Md5Begin(Md5Context& context);
void Md5Add(Md5Context& context, const void* bytes, std::size_t count);
// Writes the digest and clears the context.
void Md5End(Md5Digest& digest, Md5Context& context);

Md5Digest Md5OfBytes(const void* bytes, std::size_t count);
Md5Digest Md5OfText(std::string_view s);
// 32 upper-case hexadecimal digits.
std::string Md5ToHex(const Md5Digest& digest);

}  // namespace text
