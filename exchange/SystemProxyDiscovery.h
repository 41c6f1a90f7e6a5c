#pragma once
// The system proxy. This platform keeps no per-user internet settings record, so the proxy comes
// from the environment, as command-line tools take it: http_proxy, else HTTP_PROXY.
#include <string>
#include <string_view>

namespace exchange {

// An environment proxy address ("http://user:secret@proxy.example:3128/") as a proxy list entry
// ("proxy.example:3128"): the scheme, the user info and everything from the first "/", "?" or
// "#" after the host are dropped, blanks around it too. A port is not made up when it is missing.
std::string ProxyListFromAddress(std::string_view address);

// The proxy list text of the environment, or empty when neither variable holds an address.
std::string QuerySystemProxy();

// The proxy for `protocol` ("http") in the system proxy list; server empty and port 0 when there
// is none. Never fails: a direct connection is the answer to every doubt.
void GetProtocolProxy(std::string_view protocol, std::string& server, int& port);

}  // namespace exchange
