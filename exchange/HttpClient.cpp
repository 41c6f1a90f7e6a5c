#include "exchange/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <utility>
#include <vector>

#include "exchange/ContentDecoder.h"
#include "exchange/CurlLibrary.h"
#include "exchange/HttpFailureText.h"
#include "exchange/RedirectPolicy.h"
#include "store/TextCompare.h"
#include "text/Cp1251.h"

namespace exchange {

std::chrono::milliseconds TransferBounds::UploadTime(std::size_t bodyBytes) const {
  constexpr double kMiB = 1024.0 * 1024.0;
  const double time = static_cast<double>(uploadBase.count()) +
                      static_cast<double>(uploadPerMiB.count()) * static_cast<double>(bodyBytes) / kMiB;
  return std::min(uploadMost, std::chrono::milliseconds(static_cast<long long>(time)));
}

namespace {

const char* const StandingHeaders[] = {
    "Accept: text/html, */*",
    "User-Agent: Mozilla/3.0 (compatible; Indy Library)",
};

struct HeaderList {
  curl_slist* list = nullptr;
  void Add(const std::string& line) { list = Curl().slist_append(list, line.c_str()); }
  ~HeaderList() { Curl().slist_free_all(list); }
};

// A header line's value when the line names `name` (case ignored), without the blanks around it.
bool HeaderValue(std::string_view line, std::string_view name, std::string& value) {
  if (line.size() <= name.size() || line[name.size()] != ':' || !store::SameTextIgnoringCase(line.substr(0, name.size()), name))
    return false;
  std::string_view rest = line.substr(name.size() + 1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r' || rest.back() == '\n'))
    rest.remove_suffix(1);
  value = rest;
  return true;
}

std::string InfoText(CURL* easy, CURLINFO info) {
  char* value = nullptr;
  return Curl().easy_getinfo(easy, info, &value) == CURLE_OK && value ? value : "";
}

}  // namespace

// One socket libcurl asked to watch: a notifier for each direction it wants.
struct SocketWatch {
  std::unique_ptr<QSocketNotifier> read;
  std::unique_ptr<QSocketNotifier> write;
};

struct HttpClient::Impl {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::string proxyServer;
  int proxyPort = 0;
  std::vector<std::pair<std::string, std::string>> extraHeaders;
  TransferBounds bounds;
  Progress progress;
  // The authorities libcurl verifies https with when KORVAND_CA_FILE names none.
  std::string systemCaFile;
  std::string systemCaPath;

  // Sockets curl watches now, and notifiers it gave up while one of them was signalling; those
  // are kept until no signal of theirs can be on the stack.
  std::map<curl_socket_t, SocketWatch> sockets;
  std::vector<std::unique_ptr<QSocketNotifier>> retired;
  QTimer curlTimer;
  QTimer stallTimer;
  QTimer deadlineTimer;

  // The running request. `ended` belongs to its Perform: set when Cancel took it off the client
  // while its loop could not return yet, so a later request may already use the handle.
  QEventLoop* loop = nullptr;
  bool* ended = nullptr;
  // How deep inside curl_multi_socket_action: there the handle must not be removed, and a callback
  // that lets events through must not drive libcurl again.
  int curlDepth = 0;
  std::string url;  // of the running step: the address asked, or where a redirect led
  std::size_t maxBody = std::string::npos;
  std::chrono::milliseconds overallBound{0};
  bool deadlineStarted = false;
  bool stalled = false;
  bool overtime = false;
  // Of the running step.
  std::string body;
  std::string statusLine;
  std::string contentEncoding;
  std::string location;
  std::unique_ptr<ContentDecoder> decoder;  // made at the first byte of a body that is wanted
  enum class Stop { None, StatusDecides, TooLong, Damaged, UnknownEncoding } stopped = Stop::None;
  std::int64_t received = 0;
  bool done = false;
  std::exception_ptr callbackError;  // thrown by a callback, kept from libcurl's C stack
  curl_off_t uploaded = 0;
  CURLcode result = CURLE_OK;
  char errorText[CURL_ERROR_SIZE] = {};

  void Watch(curl_socket_t socket, int what);
  void Drive(curl_socket_t socket, int events);
  void Activity() {
    if (loop) stallTimer.start(bounds.stall);
  }
  void Finish() {
    if (loop) loop->quit();
  }
  void Detach();
  void Release();
  void Prepare();
  std::string Perform(const std::string& url, const std::string* contentType, const std::string* body,
                      std::size_t maxBodyBytes, std::chrono::milliseconds overall);
  // One request and its answer, up to the status when the answer is no success.
  void Step(QEventLoop& loop, const bool& endedHere);
  void TakeBody(std::string_view piece);

  // libcurl's callbacks; the client pointer is this Impl.
  static int OnSocket(CURL*, curl_socket_t socket, int what, void* client, void*) {
    static_cast<Impl*>(client)->Watch(socket, what);
    return 0;
  }

  static int OnTimer(CURLM*, long timeoutMs, void* client) {
    auto* d = static_cast<Impl*>(client);
    if (timeoutMs < 0)
      d->curlTimer.stop();
    else
      d->curlTimer.start(static_cast<int>(timeoutMs));
    return 0;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* client) {
    auto* d = static_cast<Impl*>(client);
    try {
      d->TakeBody(std::string_view(data, size * count));
    } catch (...) {
      d->callbackError = std::current_exception();
      d->Finish();
    }
    return d->stopped == Stop::None && !d->callbackError ? size * count : 0;  // 0 ends the transfer
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* client) {
    auto* d = static_cast<Impl*>(client);
    std::string line(data, size * count);
    std::string value;
    if (line.rfind("HTTP/", 0) == 0) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      d->statusLine = line;
      d->contentEncoding.clear();
      d->location.clear();
    } else if (HeaderValue(line, "Content-Encoding", value)) {
      d->contentEncoding += (d->contentEncoding.empty() ? "" : ", ") + value;
    } else if (HeaderValue(line, "Location", value)) {
      d->location = value;
    }
    d->Activity();
    return size * count;
  }

  // Called once the connection stands, before the request goes out: from here on the stall watch
  // runs; the connect time-out covers the time before.
  static int OnConnected(void* client, char*, char*, int, int) {
    auto* d = static_cast<Impl*>(client);
    d->Activity();
    if (d->loop && !d->deadlineStarted) {
      d->deadlineStarted = true;
      d->deadlineTimer.start(d->overallBound);
    }
    return CURL_PREREQFUNC_OK;
  }

  static int OnTransferInfo(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* d = static_cast<Impl*>(client);
    if (uploaded != d->uploaded) {
      d->uploaded = uploaded;
      d->Activity();
    }
    return 0;
  }
};

void HttpClient::Impl::Watch(curl_socket_t socket, int what) {
  if (what == CURL_POLL_REMOVE) {
    auto found = sockets.find(socket);
    if (found == sockets.end()) return;
    for (auto* notifier : {&found->second.read, &found->second.write}) {
      if (*notifier) {
        (*notifier)->setEnabled(false);
        retired.push_back(std::move(*notifier));
      }
    }
    sockets.erase(found);
    return;
  }
  SocketWatch& watch = sockets[socket];
  auto want = [&](std::unique_ptr<QSocketNotifier>& notifier, QSocketNotifier::Type type, bool on, int event) {
    if (on && !notifier) {
      notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(socket), type);
      QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, socket, event] { Drive(socket, event); });
    }
    if (notifier) notifier->setEnabled(on);
  };
  want(watch.read, QSocketNotifier::Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT, CURL_CSELECT_IN);
  want(watch.write, QSocketNotifier::Write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT, CURL_CSELECT_OUT);
}

void HttpClient::Impl::Drive(curl_socket_t socket, int events) {
  // The socket's notifier fires again on the next pass of the loop once libcurl has returned.
  if (curlDepth > 0) return;
  int running = 0;
  ++curlDepth;
  Curl().multi_socket_action(multi, socket, events, &running);
  --curlDepth;
  int pending = 0;
  while (CURLMsg* message = Curl().multi_info_read(multi, &pending)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
      result = message->data.result;
      done = true;
      Finish();
    }
  }
}

void HttpClient::Impl::TakeBody(std::string_view piece) {
  if (!decoder) {
    long status = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300) {
      stopped = Stop::StatusDecides;  // an error page or a redirect's page: not wanted
      return;
    }
    if (!ContentDecoder::Supports(contentEncoding)) {
      stopped = Stop::UnknownEncoding;
      return;
    }
    decoder = std::make_unique<ContentDecoder>(contentEncoding);
    // Room for the bound at once (untouched pages cost nothing): growing by doubling would ask
    // for twice the bound, and copy the body, just before reaching it.
    body.reserve(std::min(maxBody, kMaxUpdateDocumentBytes) + 1);
  }
  switch (decoder->Feed(piece, body, maxBody)) {
    case ContentDecoder::Result::TooLong: stopped = Stop::TooLong; return;
    case ContentDecoder::Result::Damaged: stopped = Stop::Damaged; return;
    case ContentDecoder::Result::Ok: break;
  }
  received += static_cast<std::int64_t>(piece.size());
  Activity();
  if (progress) {
    curl_off_t total = -1;
    Curl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    progress(received, total < 0 ? -1 : static_cast<std::int64_t>(total));
  }
}

void HttpClient::Impl::Step(QEventLoop& stepLoop, const bool& endedHere) {
  const std::string stepUrl = url;  // the fields may belong to a newer request once this one is cancelled
  Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
  body.clear();
  statusLine.clear();
  contentEncoding.clear();
  location.clear();
  decoder.reset();
  stopped = Stop::None;
  received = 0;
  errorText[0] = '\0';
  done = false;
  callbackError = nullptr;
  uploaded = 0;
  result = CURLE_OK;

  Curl().multi_add_handle(multi, easy);
  if (!done) stepLoop.exec();
  if (endedHere) throw HttpCancelled(CancelledText(stepUrl));
  Curl().multi_remove_handle(multi, easy);

  if (callbackError) std::rethrow_exception(std::exchange(callbackError, nullptr));
  if (!done) {
    if (stalled) throw HttpError(StalledText(url, bounds.stall));
    if (overtime) throw HttpError(OvertimeText(url, overallBound));
    // Cancelled, or the loop was ended from outside (the application quitting).
    throw HttpCancelled(CancelledText(url));
  }
  switch (stopped) {
    case Stop::StatusDecides: return;
    case Stop::TooLong: throw HttpError(TooLongText(url, maxBody));
    case Stop::Damaged: throw HttpError(DamagedEncodingText(url, decoder->Problem()));
    case Stop::UnknownEncoding: throw HttpError(UnknownEncodingText(url, contentEncoding));
    case Stop::None: break;
  }
  if (result != CURLE_OK) {
    std::string cause = Curl().easy_strerror(result);
    if (errorText[0] != '\0') cause += " (" + std::string(errorText) + ")";
    throw HttpError(TransferFailedText(result, url, cause));
  }
  long status = 0;
  Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 300) return;
  if (!decoder && !ContentDecoder::Supports(contentEncoding))
    throw HttpError(UnknownEncodingText(url, contentEncoding));
  if (decoder && decoder->Finish() == ContentDecoder::Result::Damaged)
    throw HttpError(DamagedEncodingText(url, decoder->Problem()));
}

std::string HttpClient::Impl::Perform(const std::string& target, const std::string* contentType,
                                      const std::string* content, std::size_t maxBodyBytes,
                                      std::chrono::milliseconds overall) {
  if (loop) throw HttpError(BusyText(target, url));
  if (!QCoreApplication::instance()) throw HttpError(NoEventLoopText(target));
  Prepare();
  retired.clear();

  HeaderList headers;
  for (const char* header : StandingHeaders) headers.Add(header);
  for (const auto& [name, value] : extraHeaders) headers.Add(name + ": " + value);
  if (contentType) {
    headers.Add("Content-Type: " + *contentType);
    headers.Add("Expect:");  // the body goes out at once, without waiting for a go-ahead
  }

  Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
  if (content) {
    Curl().easy_setopt(easy, CURLOPT_POST, 1L);
    Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(content->size()));
    Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, content->data());
  } else {
    Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  if (proxyServer.empty() || proxyPort <= 0) {
    Curl().easy_setopt(easy, CURLOPT_PROXY, "");  // direct, whatever the environment says
  } else {
    Curl().easy_setopt(easy, CURLOPT_PROXY, proxyServer.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(proxyPort));
  }
  // Read at every request, so that a test's own authority counts from the moment it is named.
  const char* caFile = std::getenv("KORVAND_CA_FILE");
  const bool ownAuthority = caFile && *caFile;
  Curl().easy_setopt(easy, CURLOPT_CAINFO, ownAuthority ? caFile : (systemCaFile.empty() ? nullptr : systemCaFile.c_str()));
  Curl().easy_setopt(easy, CURLOPT_CAPATH, ownAuthority || systemCaPath.empty() ? nullptr : systemCaPath.c_str());

  QEventLoop localLoop;
  bool endedHere = false;
  url = target;
  maxBody = maxBodyBytes;
  overallBound = overall;
  deadlineStarted = stalled = overtime = false;
  loop = &localLoop;
  ended = &endedHere;
  // Cancel has taken the handle off already and another request may own the client by now.
  struct Releaser {
    Impl& d;
    const bool& endedHere;
    ~Releaser() {
      if (!endedHere) d.Release();
    }
  } releaser{*this, endedHere};

  for (int followed = 0;; ++followed) {
    Step(localLoop, endedHere);
    long status = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) throw HttpError(ErrorStatusText(url, statusLine.empty() ? std::to_string(status) : statusLine));
    if (status < 300) return std::move(body);
    // Taken from the header, not from libcurl: a redirect's page is cut off, and libcurl names
    // the target only of a transfer that ended well.
    const std::string target = RedirectTarget(url, location);
    const RedirectVerdict verdict = JudgeRedirect(url, target, status, content != nullptr, followed);
    if (verdict != RedirectVerdict::Follow)
      throw HttpError(RedirectRefusedText(verdict, url, statusLine.empty() ? std::to_string(status) : statusLine,
                                          target.empty() ? location : target));
    url = target;
  }
}

// Ends the client's hold of the finished request: the handle is free for the next one.
void HttpClient::Impl::Release() {
  stallTimer.stop();
  deadlineTimer.stop();
  Curl().multi_remove_handle(multi, easy);
  Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
  loop = nullptr;
  ended = nullptr;
}

// Takes the running request off the client at once, so the next one can start even while the
// cancelled one's caller is still further down the stack. Inside libcurl's own call the handle
// must stay; there the request's loop just ends and its Perform takes it off.
void HttpClient::Impl::Detach() {
  if (!loop) return;
  if (curlDepth > 0) {
    Finish();
    return;
  }
  *ended = true;
  loop->quit();
  Release();
}

// libcurl's handles, made at the first request: a run that never talks to the producer does not
// load libcurl at all.
void HttpClient::Impl::Prepare() {
  if (easy) return;
  const CurlLibrary& curl = Curl();
  easy = curl.easy_init();
  multi = curl.multi_init();
  if (!easy || !multi) {
    if (multi) curl.multi_cleanup(std::exchange(multi, nullptr));
    if (easy) curl.easy_cleanup(std::exchange(easy, nullptr));
    throw HttpError(text::Utf8ToCp1251("Не удалось подготовить HTTP-клиент."));
  }
  curl.multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::OnSocket);
  curl.multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
  curl.multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::OnTimer);
  curl.multi_setopt(multi, CURLMOPT_TIMERDATA, this);
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout.count()));
  curl.easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory for the run
  curl.easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  curl.easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl.easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Impl::OnConnected);
  curl.easy_setopt(easy, CURLOPT_PREREQDATA, this);
  curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnTransferInfo);
  curl.easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  systemCaFile = InfoText(easy, CURLINFO_CAINFO);
  systemCaPath = InfoText(easy, CURLINFO_CAPATH);
}

HttpClient::HttpClient() : d_(std::make_unique<Impl>()) {
  Impl* d = d_.get();
  d->curlTimer.setSingleShot(true);
  QObject::connect(&d->curlTimer, &QTimer::timeout, [d] { d->Drive(CURL_SOCKET_TIMEOUT, 0); });
  d->stallTimer.setSingleShot(true);
  d->stallTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&d->stallTimer, &QTimer::timeout, [d] {
    d->stalled = true;
    d->Finish();
  });
  d->deadlineTimer.setSingleShot(true);
  d->deadlineTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&d->deadlineTimer, &QTimer::timeout, [d] {
    d->overtime = true;
    d->Finish();
  });
}

HttpClient::~HttpClient() {
  Cancel();
  if (!d_->easy) return;
  Curl().multi_cleanup(d_->multi);  // closes the connections kept for reuse, telling OnSocket
  Curl().easy_cleanup(d_->easy);
}

void HttpClient::SetProxy(const std::string& server, int port) {
  d_->proxyServer = server;
  d_->proxyPort = port;
}

void HttpClient::SetHeader(const std::string& name, const std::string& value) {
  for (auto& [existing, existingValue] : d_->extraHeaders) {
    if (store::SameTextIgnoringCase(existing, name)) {
      existingValue = value;
      return;
    }
  }
  d_->extraHeaders.emplace_back(name, value);
}

void HttpClient::SetStallTime(std::chrono::milliseconds stallTime) { d_->bounds.stall = stallTime; }

void HttpClient::SetBounds(const TransferBounds& bounds) { d_->bounds = bounds; }

const TransferBounds& HttpClient::Bounds() const { return d_->bounds; }

void HttpClient::SetProgress(Progress progress) { d_->progress = std::move(progress); }

std::string HttpClient::Get(const std::string& url) {
  return d_->Perform(url, nullptr, nullptr, d_->bounds.downloadBytes, d_->bounds.download);
}

std::string HttpClient::Get(const std::string& url, std::size_t maxBodyBytes) {
  return d_->Perform(url, nullptr, nullptr, maxBodyBytes, d_->bounds.smallAnswer);
}

std::string HttpClient::Post(const std::string& url, const std::string& contentType, const std::string& body) {
  return d_->Perform(url, &contentType, &body, d_->bounds.uploadReplyBytes, d_->bounds.UploadTime(body.size()));
}

void HttpClient::Cancel() { d_->Detach(); }

bool HttpClient::Busy() const { return d_->loop != nullptr; }

}  // namespace exchange
