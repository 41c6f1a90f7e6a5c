#pragma once
// libcurl, loaded at the first transfer instead of with the program: it brings some twenty
// libraries of its own (TLS, Kerberos, LDAP, SSH ...) that every start would pay for, while most
// runs never talk to the producer. <curl/curl.h> still gives the types and constants.
#include <curl/curl.h>

namespace exchange {

// The functions of libcurl the client uses, under libcurl's names without "curl_".
struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_setopt) multi_setopt;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_socket_action) multi_socket_action;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_free) free;
};

// The library, loaded and set up for the run at the first call. Throws HttpError with a text for
// the person when it cannot be loaded; a later call tries again.
const CurlLibrary& Curl();

}  // namespace exchange
