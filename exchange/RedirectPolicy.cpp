#include "exchange/RedirectPolicy.h"

#include <memory>

#include "exchange/CurlLibrary.h"
#include "text/AnsiCase.h"

namespace exchange {
namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(CurlLibrary::url_cleanup)>;

UrlHandle NewUrl() { return UrlHandle(Curl().url(), Curl().url_cleanup); }

struct UrlParts {
  std::string scheme;
  std::string host;
};

// Scheme and host in lower case; empty parts when the address cannot be read.
UrlParts Parts(std::string_view url) {
  UrlParts parts;
  const UrlHandle handle = NewUrl();
  if (!handle || Curl().url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return parts;
  for (auto [part, into] : {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
    char* value = nullptr;
    if (Curl().url_get(handle.get(), part, &value, 0) == CURLUE_OK && value) {
      *into = text::AnsiLowerCase(value);
    }
    Curl().free(value);
  }
  return parts;
}

}  // namespace

std::string RedirectTarget(std::string_view base, std::string_view location) {
  const UrlHandle handle = NewUrl();
  if (location.empty() || !handle || Curl().url_set(handle.get(), CURLUPART_URL, std::string(base).c_str(), 0) != CURLUE_OK ||
      Curl().url_set(handle.get(), CURLUPART_URL, std::string(location).c_str(), 0) != CURLUE_OK)
    return {};
  char* value = nullptr;
  std::string target;
  if (Curl().url_get(handle.get(), CURLUPART_URL, &value, 0) == CURLUE_OK && value) target = value;
  Curl().free(value);
  return target;
}

RedirectVerdict JudgeRedirect(std::string_view from, std::string_view to, long status, bool upload, int followed) {
  const bool keepsMethod = status == 307 || status == 308;
  if (!keepsMethod && status != 301 && status != 302 && status != 303) return RedirectVerdict::NotARedirect;
  if (upload && !keepsMethod) return RedirectVerdict::UploadWouldBeLost;
  if (to.empty()) return RedirectVerdict::NoLocation;
  if (followed >= kMostRedirects) return RedirectVerdict::TooMany;
  const UrlParts source = Parts(from);
  const UrlParts target = Parts(to);
  if (target.host.empty() || target.host != source.host) return RedirectVerdict::OtherHost;
  if (target.scheme == "https") return RedirectVerdict::Follow;
  if (target.scheme != "http") return RedirectVerdict::OtherHost;
  return source.scheme == "http" ? RedirectVerdict::Follow : RedirectVerdict::BackToHttp;
}

}  // namespace exchange
