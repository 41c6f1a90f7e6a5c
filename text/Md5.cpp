/*
 * MD5 through OpenSSL's EVP interface. Md5Begin, Md5Add and Md5End must run in that order on one
 * context, while Md5OfBytes digests a buffer in one call. Every OpenSSL failure becomes a
 * std::runtime_error whose text starts "MD5: ".
 */
#include "text/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace text {
namespace {

void Require(bool done, const char* what) {
  if (!done) throw std::runtime_error(std::string("MD5: ") + what);
}

}  // namespace

// Hands the context back to OpenSSL when the unique_ptr lets it go.
void Md5Context::Free::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

void Md5Begin(Md5Context& context) {
  context.digest.reset(EVP_MD_CTX_new());
  Require(context.digest != nullptr, "no memory for the digest");
  Require(EVP_DigestInit_ex(context.digest.get(), EVP_md5(), nullptr) == 1, "the digest could not start");
}

void Md5Add(Md5Context& context, const void* bytes, std::size_t count) {
  // Zero bytes leave the digest as it is, and OpenSSL is not called.
  if (count == 0) return;
  Require(context.digest && EVP_DigestUpdate(context.digest.get(), bytes, count) == 1,
          "the digest could not take the bytes");
}

void Md5End(Md5Digest& digest, Md5Context& context) {
  unsigned int length = 0;
  const bool done = context.digest && EVP_DigestFinal_ex(context.digest.get(), digest.data(), &length) == 1;
  // The context is freed even when finishing failed, so it is empty afterwards either way; another
  // digest needs Md5Begin again.
  context.digest.reset();
  Require(done && length == digest.size(), "the digest could not end");
}

Md5Digest Md5OfBytes(const void* bytes, std::size_t count) {
  Md5Digest digest;
  unsigned int length = 0;
  Require(EVP_Digest(bytes, count, digest.data(), &length, EVP_md5(), nullptr) == 1 && length == digest.size(),
          "the digest could not be computed");
  return digest;
}

Md5Digest Md5OfText(std::string_view s) { return Md5OfBytes(s.data(), s.size()); }

std::string Md5ToHex(const Md5Digest& digest) {
  std::string hex;
  hex.reserve(32);
  for (const unsigned char byte : digest) {
    // High nibble first: the byte 0x3A gives "3A".
    hex += "0123456789ABCDEF"[byte >> 4];
    hex += "0123456789ABCDEF"[byte & 15];
  }
  return hex;
}

}  // namespace text
