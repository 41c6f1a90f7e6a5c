#pragma once
// A request to the desk and its reply, apart from the HTTP server that carries them, so that the
// desk's pages are tested without a socket.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace producer::desk {

struct DeskRequest {
  std::string method;                          // "GET" or "POST"
  std::string path;                            // without the query
  std::map<std::string, std::string> query;    // decoded, UTF-8
  std::map<std::string, std::string> form;     // a POST's urlencoded fields, decoded
  std::string sessionCookie;                   // the value of the cookie "desk_session"
  std::string address;                         // the client's, as the server counts it
  bool https = false;                          // the front says the client came by https
};

struct DeskReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // UTF-8
};

inline constexpr const char* kSessionCookie = "desk_session";

// application/x-www-form-urlencoded (and a URL's query): '+' is a blank, %XX a byte. Later
// repetitions of a name win. Malformed escapes are kept as they stand.
std::map<std::string, std::string> DecodeForm(std::string_view encoded);
// The value of one cookie of a Cookie header; empty when absent.
std::string CookieValue(std::string_view header, std::string_view name);

}  // namespace producer::desk
