#include "exchange/HttpFailureText.h"

#include <curl/curl.h>

#include "text/Cp1251.h"

namespace exchange {
namespace {

std::string Text(const char* headlineUtf8, std::string_view detail) {
  return text::Utf8ToCp1251(headlineUtf8) + "\n" + std::string(detail);
}

std::string Joined(std::string_view url, std::string_view what) {
  return std::string(url) + ": " + std::string(what);
}

}  // namespace

// Whole units, cut down: every message says the transfer took longer than this.
std::string DurationText(std::chrono::milliseconds time) {
  const long long ms = time.count();
  if (ms < 1000) return std::to_string(ms) + text::Utf8ToCp1251(" мс");
  const long long seconds = ms / 1000;
  if (seconds < 60) return std::to_string(seconds) + text::Utf8ToCp1251(" с");
  std::string shown = std::to_string(seconds / 60) + text::Utf8ToCp1251(" мин");
  if (seconds % 60 != 0) shown += " " + std::to_string(seconds % 60) + text::Utf8ToCp1251(" с");
  return shown;
}

std::string TransferFailedText(int curlCode, std::string_view url, std::string_view libraryText) {
  const char* headline = "Не удалось связаться с сервером производителя.";
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST: headline = "Сервер производителя не найден."; break;
    case CURLE_COULDNT_RESOLVE_PROXY: headline = "Прокси-сервер не найден."; break;
    case CURLE_COULDNT_CONNECT: headline = "Не удалось подключиться к серверу производителя."; break;
    case CURLE_OPERATION_TIMEDOUT: headline = "Сервер производителя не ответил вовремя."; break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: headline = "Адрес сервера производителя неверен."; break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      headline = "Не удалось установить защищённое соединение с сервером производителя.";
      break;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING: headline = "Связь с сервером производителя прервалась."; break;
    default: break;
  }
  return Text(headline, Joined(url, libraryText));
}

std::string ErrorStatusText(std::string_view url, std::string_view statusLine) {
  return Text("Сервер производителя ответил ошибкой.", Joined(url, statusLine));
}

std::string StalledText(std::string_view url, std::chrono::milliseconds stallTime) {
  return text::Utf8ToCp1251("Сервер производителя перестал отвечать: за ") + DurationText(stallTime) +
         text::Utf8ToCp1251(" не пришло ничего.\n") + std::string(url);
}

std::string OvertimeText(std::string_view url, std::chrono::milliseconds bound) {
  return text::Utf8ToCp1251("Обмен с сервером производителя длится дольше ") + DurationText(bound) +
         text::Utf8ToCp1251(" и прерван.\n") + std::string(url);
}

std::string TooLongText(std::string_view url, std::size_t maxBytes) {
  return text::Utf8ToCp1251("Ответ сервера производителя длиннее ") + std::to_string(maxBytes) +
         text::Utf8ToCp1251(" байт и не принят.\n") + std::string(url);
}

std::string UnknownEncodingText(std::string_view url, std::string_view contentEncoding) {
  return Text("Сервер производителя прислал ответ в сжатии, которое программа не читает.",
              Joined(url, "Content-Encoding: " + std::string(contentEncoding)));
}

std::string DamagedEncodingText(std::string_view url, std::string_view problem) {
  return Text("Сервер производителя прислал повреждённый сжатый ответ.", Joined(url, problem));
}

std::string RedirectRefusedText(RedirectVerdict verdict, std::string_view url, std::string_view statusLine,
                                std::string_view location) {
  const char* headline = "Сервер производителя перенаправил запрос, и программа за ним не пошла.";
  switch (verdict) {
    case RedirectVerdict::TooMany: headline = "Сервер производителя перенаправил запрос больше трёх раз."; break;
    case RedirectVerdict::OtherHost: headline = "Сервер производителя перенаправил запрос на другой сервер."; break;
    case RedirectVerdict::BackToHttp:
      headline = "Сервер производителя перенаправил запрос с защищённого соединения на незащищённое.";
      break;
    case RedirectVerdict::UploadWouldBeLost:
      headline = "Сервер производителя перенаправил передачу так, что данные не дошли бы до него.";
      break;
    case RedirectVerdict::NotARedirect:
    case RedirectVerdict::NoLocation:
    case RedirectVerdict::Follow: break;
  }
  std::string detail = Joined(url, statusLine);
  if (!location.empty()) detail += " -> " + std::string(location);
  return Text(headline, detail);
}

std::string CancelledText(std::string_view url) { return Text("Обмен с сервером производителя прерван.", url); }

std::string BusyText(std::string_view url, std::string_view runningUrl) {
  return Text("Запрос к серверу производителя не начат: ещё идёт предыдущий.",
              std::string(url) + text::Utf8ToCp1251(" (идёт ") + std::string(runningUrl) + ")");
}

std::string NoEventLoopText(std::string_view url) {
  return Text("Запрос к серверу производителя невозможен: программа ещё не готова.", url);
}

std::string CurlMissingText(std::string_view loaderText) {
  return Text("Обмен с сервером производителя невозможен: не удалось загрузить библиотеку libcurl.", loaderText);
}

}  // namespace exchange
