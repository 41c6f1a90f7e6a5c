#pragma once
// The texts of failed requests, as the person reads them: a Russian sentence on what happened,
// then on a line of its own the technical detail (the address and the library's or server's own
// words). Windows-1251, like every text of the program.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/RedirectPolicy.h"

namespace exchange {

// "10 мин", "60 с", "250 мс": the largest whole unit.
std::string DurationText(std::chrono::milliseconds time);

std::string TransferFailedText(int curlCode, std::string_view url, std::string_view libraryText);
std::string ErrorStatusText(std::string_view url, std::string_view statusLine);
std::string StalledText(std::string_view url, std::chrono::milliseconds stallTime);
std::string OvertimeText(std::string_view url, std::chrono::milliseconds bound);
std::string TooLongText(std::string_view url, std::size_t maxBytes);
std::string UnknownEncodingText(std::string_view url, std::string_view contentEncoding);
std::string DamagedEncodingText(std::string_view url, std::string_view problem);
std::string RedirectRefusedText(RedirectVerdict verdict, std::string_view url, std::string_view statusLine,
                                std::string_view location);
std::string CancelledText(std::string_view url);
std::string BusyText(std::string_view url, std::string_view runningUrl);
std::string NoEventLoopText(std::string_view url);
// libcurl could not be loaded; `loaderText` is the system loader's own words.
std::string CurlMissingText(std::string_view loaderText);

}  // namespace exchange
