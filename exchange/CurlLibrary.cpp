#include "exchange/CurlLibrary.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

#include "exchange/HttpError.h"
#include "exchange/HttpFailureText.h"

namespace exchange {
namespace {

// The soname of Debian's libcurl4, which the package depends on.
constexpr const char* kLibraryFile = "libcurl.so.4";

CurlLibrary Load() {
  // Kept for the rest of the run: libcurl has no clean way out once initialised.
  void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw HttpError(CurlMissingText(dlerror()));
  std::string missing;  // the loader's words on the first function not found
  auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (function || !missing.empty()) return;
    const char* error = dlerror();
    missing = error ? error : name;
  };
  CurlLibrary curl{};
  find(curl.easy_init, "curl_easy_init");
  find(curl.easy_cleanup, "curl_easy_cleanup");
  find(curl.easy_setopt, "curl_easy_setopt");
  find(curl.easy_getinfo, "curl_easy_getinfo");
  find(curl.easy_strerror, "curl_easy_strerror");
  find(curl.multi_init, "curl_multi_init");
  find(curl.multi_cleanup, "curl_multi_cleanup");
  find(curl.multi_setopt, "curl_multi_setopt");
  find(curl.multi_add_handle, "curl_multi_add_handle");
  find(curl.multi_remove_handle, "curl_multi_remove_handle");
  find(curl.multi_socket_action, "curl_multi_socket_action");
  find(curl.multi_info_read, "curl_multi_info_read");
  find(curl.slist_append, "curl_slist_append");
  find(curl.slist_free_all, "curl_slist_free_all");
  find(curl.url, "curl_url");
  find(curl.url_cleanup, "curl_url_cleanup");
  find(curl.url_set, "curl_url_set");
  find(curl.url_get, "curl_url_get");
  find(curl.free, "curl_free");
  decltype(&curl_global_init) globalInit = nullptr;
  find(globalInit, "curl_global_init");
  if (!missing.empty()) {
    dlclose(handle);
    throw HttpError(CurlMissingText(missing));
  }
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
    throw HttpError(CurlMissingText(std::string(kLibraryFile) + ": curl_global_init " + curl.easy_strerror(code)));
  return curl;
}

}  // namespace

const CurlLibrary& Curl() {
  // An initialiser that throws leaves the variable to the next call.
  static const CurlLibrary library = Load();
  return library;
}

}  // namespace exchange
