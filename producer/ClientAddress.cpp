/*
 * Parses address text with inet_pton, trying IPv4 first and then IPv6, and writes it back with
 * inet_ntop. Prefix clears the bits past a prefix length: 32 or 64 for ClientOf, 24 or 48 for
 * NetworkOf. Text that is neither kind of address comes back unchanged from Prefix and as no value
 * from CanonicalAddress.
 */
#include "producer/ClientAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace producer {
namespace {

// `address` with all bits after the first `bits` cleared, written with its prefix length; the
// text itself when it is no address.
std::string Prefix(std::string_view address, int ipv4Bits, int ipv6Bits) {
  const std::string text(address);
  unsigned char bytes[16] = {};
  int family = AF_INET;
  int bits = ipv4Bits;
  if (inet_pton(AF_INET, text.c_str(), bytes) != 1) {
    if (inet_pton(AF_INET6, text.c_str(), bytes) != 1) return text;
    family = AF_INET6;
    bits = ipv6Bits;
  }
  const int size = family == AF_INET ? 4 : 16;
  for (int i = 0; i < size; ++i) {
    const int kept = std::max(0, std::min(8, bits - 8 * i));
    bytes[i] &= static_cast<unsigned char>(0xFF00 >> kept);
  }
  char written[INET6_ADDRSTRLEN] = {};
  inet_ntop(family, bytes, written, sizeof written);
  // A prefix that covers the whole address is written without a suffix, so an IPv4 client shows no
  // "/32".
  if (bits == size * 8) return written;
  return std::string(written) + "/" + std::to_string(bits);
}

}  // namespace

std::optional<std::string> CanonicalAddress(std::string_view text) {
  const std::string given(text);
  unsigned char bytes[16];
  char written[INET6_ADDRSTRLEN] = {};
  if (inet_pton(AF_INET, given.c_str(), bytes) == 1) return inet_ntop(AF_INET, bytes, written, sizeof written);
  if (inet_pton(AF_INET6, given.c_str(), bytes) == 1) return inet_ntop(AF_INET6, bytes, written, sizeof written);
  return std::nullopt;
}

std::string ClientOf(std::string_view address) { return Prefix(address, 32, 64); }

std::string NetworkOf(std::string_view address) { return Prefix(address, 24, 48); }

}  // namespace producer
