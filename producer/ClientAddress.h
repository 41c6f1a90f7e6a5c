#pragma once
// Client addresses as the server's bounds count them. One IPv4 address is one client; an IPv6
// client usually holds a whole /64, so that is counted as one. Day quotas also bound networks: an
// IPv4 /24 or an IPv6 /48, what one provider's customer or one hosting block usually holds.
#include <optional>
#include <string>
#include <string_view>

namespace producer {

// The address in its usual text (IPv4 dotted, IPv6 shortest); none when `text` is no address.
std::optional<std::string> CanonicalAddress(std::string_view text);

// The client an address counts as: itself for IPv4, its /64 for IPv6 ("2001:db8:1:2::/64"); any
// other text as it is.
std::string ClientOf(std::string_view address);

// The network an address belongs to: its /24 for IPv4 ("192.0.2.0/24"), its /48 for IPv6.
std::string NetworkOf(std::string_view address);

}  // namespace producer
