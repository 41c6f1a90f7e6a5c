#pragma once
// Which redirects the client follows: at most three in a row, to the same host and port, from http to https
// but never back, and an upload only where the same body goes again (307, 308); 301, 302 and 303
// would turn it into a GET without the changes. Addresses are read by libcurl's parser (CurlLibrary),
// so both functions throw HttpError where libcurl cannot be loaded.
#include <string>
#include <string_view>

namespace exchange {

inline constexpr int kMostRedirects = 3;

enum class RedirectVerdict {
  Follow,
  NotARedirect,  // a 3xx status that names no new address to go to (300, 304, 305, 306, ...)
  NoLocation,
  TooMany,
  OtherHost,
  BackToHttp,
  UploadWouldBeLost,
};

// The absolute address a Location header's value points to from `base`; empty when there is no
// value or it cannot be read.
std::string RedirectTarget(std::string_view base, std::string_view location);

// `from` is the address asked, `to` the absolute address the answer points to (empty when it
// points nowhere), `followed` how many redirects came before this one.
RedirectVerdict JudgeRedirect(std::string_view from, std::string_view to, long status, bool upload, int followed);

}  // namespace exchange
