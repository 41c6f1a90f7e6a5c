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
  std::string port;  // the scheme's default when the address names none
  bool defaultPort = false;
};

// Scheme, host and port in lower case; empty parts when the address cannot be read.
UrlParts Parts(std::string_view url) {
  UrlParts parts;
  const UrlHandle handle = NewUrl();
  if (!handle || Curl().url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return parts;
  for (auto [part, into] : {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host},
                            std::pair{CURLUPART_PORT, &parts.port}}) {
    char* value = nullptr;
    if (Curl().url_get(handle.get(), part, &value, part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) == CURLUE_OK &&
        value) {
      *into = text::AnsiLowerCase(value);
    }
    Curl().free(value);
  }
  parts.defaultPort = (parts.scheme == "http" && parts.port == "80") || (parts.scheme == "https" && parts.port == "443");
  return parts;
}

// The same server's port; going from http to https may take the default port from 80 to 443.
bool SamePort(const UrlParts& source, const UrlParts& target) {
  return target.port == source.port || (source.defaultPort && target.defaultPort);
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
  if (target.scheme != "http" && target.scheme != "https") return RedirectVerdict::OtherHost;
  if (target.scheme == "http" && source.scheme != "http") return RedirectVerdict::BackToHttp;
  return SamePort(source, target) ? RedirectVerdict::Follow : RedirectVerdict::OtherHost;
}

}  // namespace exchange
