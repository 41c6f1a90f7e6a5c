/*
 * Runs the producer's HTTP service on libmicrohttpd: the update count and download, the upload of
 * readers' change sets, and two static pages. OnConnection sets each connection's deadline and
 * per-client count. OnRequestLine allocates a Request that the library hands to OnRequest and
 * finally to OnCompleted. Handle runs Start on the first call, feeds body pieces to TakeBody, then
 * dispatches. Database work goes to `worker` for stores or `reads` for builds while the connection
 * is suspended; the job fills the Request and resumes it, and the next Handle call answers from
 * what was filled. Bind must precede Listen, and Listen blocks until Stop.
 */
#include "producer/ProducerServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "exchange/ChangeDocumentReader.h"
#include "exchange/ChangesUpload.h"
#include "platform/Clock.h"
#include "producer/AddressHolds.h"
#include "producer/ByteBudget.h"
#include "producer/ChangeSets.h"
#include "producer/CommitOrRollBack.h"
#include "producer/ClientAddress.h"
#include "producer/ClientConnections.h"
#include "producer/ConnectionDeadlines.h"
#include "producer/DatabaseWorker.h"
#include "producer/MultipartForm.h"
#include "producer/ProducerPages.h"
#include "producer/TimestampText.h"
#include "producer/UpdateCache.h"
#include "producer/UploadQuota.h"
#include "producer/VisibleText.h"

namespace producer {
namespace {

// Only GET or HEAD of this exact path reaches ServeUpdate; query arguments are kept apart by the
// library and do not form part of the path.
constexpr const char* kUpdatePath = "/includes/dictupdgz.php";
// The handbook compares these replies byte for byte and unpacks the download itself: nothing on
// the way may compress or transform them.
constexpr const char* kExactReplyType = "application/octet-stream";
// Used only for HandbookPage and ForumPage; every other reply goes out as kExactReplyType.
constexpr const char* kPageType = "text/html; charset=windows-1251";
// Readers send the date of their last update; one east of the producer is up to 26 hours ahead.
constexpr int kTimeZoneMarginDays = 2;

using Clock = ConnectionDeadlines::Clock;

// What one request has gathered and been given; lives from its request line to its end.
struct Request {
  std::string target;  // as sent, for the log
  std::string method;
  std::string address;
  std::string body;
  // Set by Start on the first Handle call, so later calls for the same request skip the header
  // checks.
  bool started = false;
  bool heldAddress = false;  // counted in the front's per-address bound
  bool upload = false;  // a POST of readers' changes
  // Once set, the rest of the body is read and dropped, and the final Handle call answers 413.
  bool tooLarge = false;
  bool overloaded = false;     // past the bound of bodies held at once
  std::size_t heldBytes = 0;   // of that bound, until the request ends
  Clock::time_point windowStart;  // the body's rate is measured a window at a time
  std::size_t windowBytes = 0;
  // Work on the database's thread: while it runs the connection is suspended.
  bool waiting = false;
  bool answered = false;
  // Zero while no reply is queued; OnCompleted then logs the termination code instead of a status.
  int status = 0;
  // The body size given to Answer, logged next to the status.
  std::size_t sent = 0;
  // Filled by the read job; still null when that job was dropped, which ServeUpdate answers with
  // 503.
  std::shared_ptr<const BuiltUpdate> update;
  // The point from which uploadAnswerTime is measured before a stored job may start.
  Clock::time_point bodyEnded;
  // Filled by the store job or its drop handler; an outcome of "OK" also marks a set counted in
  // storedUnanswered, which OnCompleted takes back.
  int outcomeStatus = 0;
  std::string outcome;
};

// Gives the numeric text of an IPv4 or IPv6 address, or "?" for a null address or any other
// family.
std::string AddressText(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = "?";
  if (address && address->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  else if (address && address->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
  return text;
}

// The socket's peer address; a request from the trusted front replaces it in Start with X-Real-IP.
std::string SocketAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  return AddressText(info ? info->client_addr : nullptr);
}

const char* Header(MHD_Connection* connection, const char* name) {
  return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
}

// Only the presence of the query argument counts; its value is not looked at.
bool HasArgument(MHD_Connection* connection, const char* name) {
  return MHD_lookup_connection_value_n(connection, MHD_GET_ARGUMENT_KIND, name, std::strlen(name), nullptr,
                                       nullptr) == MHD_YES;
}

// Names how a request ended without a queued reply; a client abort and a read error both log as
// "client-gone".
const char* Ending(MHD_RequestTerminationCode code) {
  switch (code) {
    case MHD_REQUEST_TERMINATED_COMPLETED_OK: return "completed";
    case MHD_REQUEST_TERMINATED_TIMEOUT_REACHED: return "timed-out";
    case MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN: return "server-stopped";
    case MHD_REQUEST_TERMINATED_CLIENT_ABORT:
    case MHD_REQUEST_TERMINATED_READ_ERROR: return "client-gone";
    default: return "refused";
  }
}

// Keeps a built update alive while the library sends it.
struct SentUpdate {
  std::shared_ptr<const BuiltUpdate> update;
  const std::string* bytes;
};

// The library asks for the bytes at `position` block by block. For a 100000-byte document and
// 65536-byte blocks, the first call copies 65536 bytes, the second copies 34464 from position
// 65536, and the third returns end of stream.
ssize_t ReadSentUpdate(void* cls, uint64_t position, char* buffer, size_t size) {
  const auto* sent = static_cast<SentUpdate*>(cls);
  if (position >= sent->bytes->size()) return MHD_CONTENT_READER_END_OF_STREAM;
  const std::size_t count = std::min<std::size_t>(size, sent->bytes->size() - position);
  std::memcpy(buffer, sent->bytes->data() + position, count);
  return static_cast<ssize_t>(count);
}

// Called by the library when it frees the response; dropping the shared_ptr here may free the
// BuiltUpdate if the cache no longer keeps it.
void FreeSentUpdate(void* cls) { delete static_cast<SentUpdate*>(cls); }

}  // namespace

struct ProducerServer::Impl {
  // Later members read `this->options`, because the parameter has been moved from. The deadline
  // table gets nine tenths of maxConnections, 900 for the default 1000.
  Impl(const std::string& databaseName, ServerOptions options)
      : options(std::move(options)),
        updates(this->options.publicationCheck, this->options.cacheBytes),
        quota({this->options.changeSetsPerAddressPerDay, this->options.changeSetsPerDay,
               this->options.uploadBytesPerAddressPerDay, this->options.uploadBytesPerDay}),
        buffered(this->options.maxBufferedBytes),
        holds(this->options.maxConnectionsPerAddress),
        connections(this->options.maxConnectionsPerAddress),
        deadlines(static_cast<std::size_t>(this->options.maxConnections) * 9 / 10),
        worker(databaseName),
        reads(databaseName) {}

  // --- replies

  void Answer(MHD_Connection* connection, Request& request, MHD_Response* response, int status, std::size_t size,
              const char* type = kExactReplyType) {
    // Queuing hands the response to the library, so our reference is destroyed at once; the
    // library keeps it until it is sent.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
    MHD_queue_response(connection, static_cast<unsigned>(status), response);
    MHD_destroy_response(response);
    request.answered = true;
    request.status = status;
    request.sent = size;
    // The send deadline replaces the header or body deadline once a reply is queued.
    deadlines.Extend(connection, Clock::now() + options.sendTime);
  }

  MHD_Result Reply(MHD_Connection* connection, Request& request, int status, const std::string& body,
                   const char* type = kExactReplyType) {
    // Copied because `body` is often a temporary that ends before the library sends it.
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    Answer(connection, request, response, status, body.size(), type);
    return MHD_YES;
  }

  MHD_Result Refuse(MHD_Connection* connection, Request& request, int status, const std::string& reason) {
    return Reply(connection, request, status, reason + "\n");
  }

  // --- the update count and download

  MHD_Result AnswerUpdate(MHD_Connection* connection, Request& request, const BuiltUpdate& update,
                          const std::shared_ptr<const BuiltUpdate>& keep) {
    // A count request is answered with "terms|gzip bytes": 120 terms in a 4000-byte gzip give
    // "120|4000", and an empty update gives "0|0".
    if (HasArgument(connection, "count")) {
      return Reply(connection, request, 200,
                   update.termCount == 0
                       ? "0|0"
                       : std::to_string(update.termCount) + "|" + std::to_string(update.gzipBody.size()));
    }
    // An empty update has nothing to download, so it is refused, while its count was still
    // answered above.
    if (update.termCount == 0) return Refuse(connection, request, 404, "nothing was published since that date");
    const char* accepts = Header(connection, MHD_HTTP_HEADER_ACCEPT_ENCODING);
    // Any Accept-Encoding containing "gzip" gets the packed body; otherwise the plain document is
    // sent. The declared size follows that choice.
    const bool gzip = accepts && std::strstr(accepts, "gzip");
    auto* sent = new SentUpdate{keep, gzip ? &update.gzipBody : &update.document};
    MHD_Response* response =
        MHD_create_response_from_callback(sent->bytes->size(), 64 * 1024, ReadSentUpdate, sent, FreeSentUpdate);
    Answer(connection, request, response, 200, sent->bytes->size());
    return MHD_YES;
  }

  // Called twice for an update that must be built: first to post the build and suspend, then after
  // Resume with `waiting` set, to answer from request.update.
  MHD_Result ServeUpdate(MHD_Connection* connection, Request& request) {
    if (request.waiting) {
      request.waiting = false;
      if (!request.update) return Refuse(connection, request, 503, "the database is not available");
      return AnswerUpdate(connection, request, *request.update, request.update);
    }
    const char* date = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "date");
    const std::optional<std::string> checked = RequestTimestamp(date ? date : "");
    if (!checked) return Refuse(connection, request, 400, "the date must read yyyy-mm-dd hh:mm:ss");
    // The cache key and any build use this earlier point, so a reader whose clock is ahead of the
    // producer's still receives what was published within the margin.
    const std::string since = DaysBefore(*checked, kTimeZoneMarginDays);
    bool refreshDue = false;
    // A refresh due is posted to `reads`, whose drop handler does nothing; the request is still
    // answered from what Find returned.
    const std::shared_ptr<const BuiltUpdate> kept = updates.Find(since, refreshDue);
    if (refreshDue) reads.Post({[this](store::Database& database) { updates.Refresh(database); }, [] {}});
    if (kept) return AnswerUpdate(connection, request, *kept, kept);
    // Builds of documents not kept are bounded per client and in all: a client rotating dates
    // makes the server build for it only so fast.
    // Requests for a date already being built wait for that build without counting.
    const std::string client = ClientOf(request.address);
    bool counted = false;
    {
      const std::lock_guard lock(buildsMutex);
      // Counts the requests waiting on each date. Only the first for a date, found at count 0,
      // must pass both bounds and takes a build slot; later ones just join.
      int& waiting = buildsWaiting[since];
      if (waiting == 0) {
        // Per client, `builders` was made with a bound of 2; on refusal the new map entry is
        // erased so no zero count remains.
        if (!builders.Hold(client)) {
          buildsWaiting.erase(since);
          return BuildsBusy(connection, request);
        }
        if (pendingBuilds >= options.maxPendingBuilds) {
          // The client's hold is released before refusing, so a refusal by the total bound does
          // not use up the client's two slots.
          builders.Release(client);
          buildsWaiting.erase(since);
          return BuildsBusy(connection, request);
        }
        ++pendingBuilds;
        counted = true;
      }
      ++waiting;
    }
    // The connection is suspended before the job is posted, so the job's Resume cannot come before
    // the suspension.
    Suspend(connection, request);
    // Undoes this request's share of the counts exactly once, whether the build ran or was
    // dropped. It captures by value because it runs on the read thread after ServeUpdate has
    // returned.
    const auto built = [this, client, since, counted] {
      const std::lock_guard lock(buildsMutex);
      if (--buildsWaiting[since] == 0) buildsWaiting.erase(since);
      if (counted) {
        --pendingBuilds;
        builders.Release(client);
      }
    };
    reads.Post({[this, connection, &request, since, built](store::Database& database) {
                  request.update = updates.Build(database, since);
                  built();
                  Resume(connection);
                },
                [this, connection, &request, built] {
                  // A dropped build leaves no update, so the resumed call answers 503.
                  request.update = nullptr;
                  built();
                  Resume(connection);
                }});
    return MHD_YES;
  }

  // A refusal for build load asks the client to retry after 5 seconds.
  MHD_Result BuildsBusy(MHD_Connection* connection, Request& request) {
    const std::string body = "the server is building other updates; ask again in a few seconds\n";
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER, "5");
    Answer(connection, request, response, 503, body.size());
    return MHD_YES;
  }

  // --- the upload

  MHD_Result ReceiveChanges(MHD_Connection* connection, Request& request) {
    // The second call, after the store job or its drop handler filled the outcome and resumed the
    // connection.
    if (request.waiting) {
      request.waiting = false;
      return Reply(connection, request, request.outcomeStatus, request.outcome);
    }
    // Bounds crossed while the body was read are answered only now, after the whole body has been
    // consumed.
    if (request.tooLarge) return TooLarge(connection, request);
    if (request.overloaded) return Overloaded(connection, request);
    request.bodyEnded = Clock::now();
    const char* type = Header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    const FormReading form = ReadMultipartForm(type ? type : "", request.body);
    if (!form.Valid()) return Refuse(connection, request, 400, form.fault);
    const std::string field(exchange::kChangesFieldName);
    const FormField* document = nullptr;
    int named = 0;
    // Zero or several fields with the expected name are both refused with 400.
    for (const FormField& f : form.fields) {
      if (f.name == field) {
        document = &f;
        ++named;
      }
    }
    if (named != 1) return Refuse(connection, request, 400, "the form needs exactly one field " + field);
    exchange::ChangeDocumentReading reading = exchange::ReadChangeDocument(document->value);
    if (!reading.Valid()) return Refuse(connection, request, 400, "malformed change document: " + reading.fault);
    if (const std::string fault = ChangeSetFault(reading.terms); !fault.empty())
      return Refuse(connection, request, 400, "change document refused: " + fault);
    // The body's size is kept for the quota before its memory is freed. Its share of `buffered`
    // (heldBytes) stays taken until OnCompleted.
    const std::size_t bytes = request.body.size();
    request.body.clear();
    request.body.shrink_to_fit();
    // The whole part of platform::Now() serves as the day key for the quota.
    const long day = static_cast<long>(platform::Now());
    // An empty text from Take means accepted; any other text is sent back with 429.
    if (const std::string refused = quota.Take(request.address, day, bytes); !refused.empty())
      return Refuse(connection, request, 429, refused);
    Suspend(connection, request);
    worker.Post({[this, connection, &request, bytes, terms = std::move(reading.terms)](store::Database& database) {
                   // Started only within the answer time; once started, given up only when the
                   // client goes (the largest set is stored in seconds).
                   if (Clock::now() > request.bodyEnded + options.uploadAnswerTime) throw StoreAbandoned();
                   // The predicate lets StoreChangeSet give up when the worker is stopping or the
                   // client has gone.
                   StoreChangeSet(database, request.address, platform::Now(), terms,
                                  [this, connection] { return !worker.Stopping() && StillConnected(connection); });
                   // Counted until OnCompleted sees the "OK"; Finish waits on this count so stored
                   // sets get their reply before the daemon stops.
                   ++storedUnanswered;
                   request.outcomeStatus = 200;
                   request.outcome = "OK";
                   Resume(connection);
                 },
                 [this, connection, &request, bytes] {
                   // A set that was not stored gives its quota back, so the reader's later resend
                   // is not charged twice.
                   quota.GiveBack(request.address, bytes);
                   request.outcomeStatus = 503;
                   request.outcome = "the changes could not be stored\n";
                   Resume(connection);
                 }});
    return MHD_YES;
  }

  // The client of a suspended upload still waits for its reply: its connection is open and within
  // its deadline.
  bool StillConnected(MHD_Connection* connection) {
    if (deadlines.Passed(connection)) return false;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (!info) return false;
    char next;
    // 0: the client closed its side; an error other than "nothing yet": it is gone. (A reader
    // sends nothing more before the reply.)
    const ssize_t peeked = recv(info->connect_fd, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    // Pending data counts as still connected; EAGAIN, EWOULDBLOCK and EINTR mean nothing has
    // arrived yet, not that the client has gone.
    return peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
  }

  MHD_Result Overloaded(MHD_Connection* connection, Request& request) {
    const std::string body = "the server holds too many uploads at once; send yours again in a minute\n";
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    // A refusal for held bytes asks the client to retry after a minute.
    MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER, "60");
    Answer(connection, request, response, 503, body.size());
    return MHD_YES;
  }

  // Takes a body's next bytes: false when the connection is to be dropped for trickling them.
  bool TakeBody(MHD_Connection* connection, Request& request, const char* data, std::size_t size) {
    const auto now = Clock::now();
    // A default windowStart means the body has not begun; the first piece starts the window.
    if (request.windowBytes == 0 && request.windowStart == Clock::time_point{}) request.windowStart = now;
    request.windowBytes += size;
    // With a 10 s window and 2048 B/s, a window of at least 10 s needs 20480 bytes; 15000 bytes
    // returns false and the connection is dropped. Seconds are truncated, so 10.9 s counts as 10.
    if (now - request.windowStart >= options.bodyRateWindow) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - request.windowStart).count();
      if (request.windowBytes < static_cast<std::size_t>(options.minBodyBytesPerSecond) * static_cast<std::size_t>(seconds))
        return false;
      request.windowStart = now;
      request.windowBytes = 0;
      // Only a window that met the rate counts as progress for the connection's deadline.
      deadlines.Progressed(connection);
    }
    // Past a bound the rest is read and dropped (the body's deadline ends a body without end), so
    // that the refusal reaches the client.
    if (request.tooLarge || request.overloaded) return true;
    // With the default 16 MiB bound, a body holding 16 MiB minus 10 bytes that receives a 20-byte
    // piece is marked too large.
    if (request.body.size() + size > options.maxUploadBytes) {
      request.tooLarge = true;
    } else if (!buffered.Take(size)) {
      request.overloaded = true;
    } else {
      request.heldBytes += size;
      request.body.append(data, size);
      return true;
    }
    // What this request held goes back to the budget at once. heldBytes is zeroed so that
    // OnCompleted gives nothing back twice.
    request.body.clear();
    request.body.shrink_to_fit();
    buffered.Give(request.heldBytes);
    request.heldBytes = 0;
    return true;
  }

  MHD_Result TooLarge(MHD_Connection* connection, Request& request) {
    return Refuse(connection, request, 413,
                  "the body is larger than " + std::to_string(options.maxUploadBytes) + " bytes");
  }

  // Checks made once the headers are in; a refusal is answered at once, before any body.
  MHD_Result Start(MHD_Connection* connection, Request& request, const char* method, const std::string& path) {
    request.started = true;
    request.method = method;
    request.upload = request.method == "POST" && path == exchange::kChangesUploadPath;
    // The body's deadline replaces the header deadline.
    deadlines.Extend(connection, Clock::now() + options.bodyTime);
    if (MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr) > options.maxHeaderLines)
      return Refuse(connection, request, 431, "more than " + std::to_string(options.maxHeaderLines) + " header lines");
    // X-Real-IP is read only on connections from the trusted front. It is cut to 64 characters,
    // and the client it names is bounded by `holds` instead of by connections.
    if (!options.trustedFront.empty() && request.address == options.trustedFront) {
      if (const char* real = Header(connection, "X-Real-IP")) request.address = VisibleText(std::string(real).substr(0, 64));
      request.heldAddress = holds.Hold(ClientOf(request.address));
      if (!request.heldAddress)
        return Refuse(connection, request, 429, "too many requests at once from " + request.address);
    }
    if (request.upload) {
      const char* encoding = Header(connection, MHD_HTTP_HEADER_CONTENT_ENCODING);
      if (encoding && std::strcmp(encoding, "identity") != 0)
        return Refuse(connection, request, 415, "the changes must come uncompressed, without Content-Encoding");
      const char* length = Header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
      // A missing or non-numeric Content-Length gives 0. Then only TakeBody bounds the body, piece
      // by piece.
      const std::size_t declared = length ? std::strtoull(length, nullptr, 10) : 0;
      if (declared > options.maxUploadBytes) return TooLarge(connection, request);
      // With 90 MiB already held and 10 MiB declared against the 96 MiB default, the upload is
      // refused before any body is read.
      if (buffered.Used() + declared > buffered.Bound()) return Overloaded(connection, request);
      // Grown at once to its declared size, not by doubling.
      request.body.reserve(declared);
    }
    return MHD_YES;
  }

  MHD_Result Handle(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
                    size_t* uploadSize, Request& request) {
    // A request refused in Start has its remaining body consumed without being buffered.
    if (request.answered) {
      // Refused before its body: what else comes is not read.
      *uploadSize = 0;
      return MHD_YES;
    }
    // The path without its query: the library keeps the arguments apart.
    const std::string path = url;
    if (!request.started) {
      // Start's result is not needed: any refusal it makes has already been queued and sets
      // `answered`.
      Start(connection, request, method, path);
      return MHD_YES;
    }
    // HEAD is handled like GET.
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (request.upload) {
      if (*uploadSize > 0) {
        // MHD_NO makes the library drop the connection of a body that was trickled in.
        if (!TakeBody(connection, request, uploadData, *uploadSize)) return MHD_NO;
        *uploadSize = 0;
        return MHD_YES;
      }
      // The library's final call for a request brings no data; the body is complete.
      return ReceiveChanges(connection, request);
    }
    if (*uploadSize > 0) {
      // A body nobody asked for: read and dropped.
      *uploadSize = 0;
      return MHD_YES;
    }
    if (get && path == kUpdatePath) return ServeUpdate(connection, request);
    if (get && path == "/index.php") {
      const char* id = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "id");
      // Only id=handbook serves the page; any other id falls through to 404.
      if (id && std::strcmp(id, "handbook") == 0) return Reply(connection, request, 200, HandbookPage(), kPageType);
    }
    if (get && path == "/forum") return Reply(connection, request, 200, ForumPage(), kPageType);
    return Refuse(connection, request, 404, "no such page");
  }

  // --- suspension while the database works

  void Suspend(MHD_Connection* connection, Request& request) {
    // Set before suspending, so the call after Resume takes the answering branch.
    request.waiting = true;
    deadlines.Progressed(connection);
    MHD_suspend_connection(connection);
  }

  void Resume(MHD_Connection* connection) { MHD_resume_connection(connection); }

  // --- the library's callbacks

  static void* OnRequestLine(void* cls, const char* uri, MHD_Connection* connection) {
    auto& impl = *static_cast<Impl*>(cls);
    auto* request = new Request;
    request->target = uri;
    request->address = SocketAddress(connection);
    // The header deadline runs from the request line.
    impl.deadlines.Extend(connection, Clock::now() + impl.options.headerTime);
    return request;
  }

  static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                              const char*, const char* uploadData, size_t* uploadSize, void** state) {
    auto& impl = *static_cast<Impl*>(cls);
    return impl.Handle(connection, url, method, uploadData, uploadSize, *static_cast<Request*>(*state));
  }

  static void OnCompleted(void* cls, MHD_Connection* connection, void** state, MHD_RequestTerminationCode code) {
    auto& impl = *static_cast<Impl*>(cls);
    auto* request = static_cast<Request*>(*state);
    *state = nullptr;
    if (!request) return;
    // A stored set whose request has ended no longer holds Finish back.
    if (request->outcome == "OK") --impl.storedUnanswered;
    if (request->heldAddress) impl.holds.Release(ClientOf(request->address));
    // Gives back whatever share of the budget the body still held; this is zero when TakeBody
    // already returned it.
    impl.buffered.Give(request->heldBytes);
    // A kept-alive connection gets idleTime to send its next request.
    impl.deadlines.Extend(connection, Clock::now() + impl.options.idleTime);
    if (impl.options.log) {
      // The log line ends in "status bytes", such as "200 4000", or in "- client-gone" when no
      // reply was queued.
      const std::string status = request->status ? std::to_string(request->status) + " " + std::to_string(request->sent)
                                                 : std::string("- ") + Ending(code);
      impl.options.log(TimestampText(platform::Now()) + " " + VisibleText(request->address) + " " +
                       VisibleText(request->method.empty() ? "-" : request->method) + " " +
                       VisibleText(request->target) + " " + status);
    }
    delete request;
  }

  // When the connection closes, it is forgotten by both tables. A new connection from the trusted
  // front is never counted; one past its client's bound gets a deadline of now and is cut at once.
  static void OnConnection(void* cls, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
    auto& impl = *static_cast<Impl*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
      impl.connections.Closed(connection);
      return impl.deadlines.Closed(connection);
    }
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (!info) return;
    // One over its client's bound is cut at once (the front's connections carry many readers).
    const std::string address = SocketAddress(connection);
    const bool allowed = address == impl.options.trustedFront || impl.connections.Opened(connection, ClientOf(address));
    impl.deadlines.Opened(connection, info->connect_fd, allowed ? Clock::now() + impl.options.headerTime : Clock::now());
  }

  // The day quotas favour clients that sent on an earlier day: the database knows them.
  void LearnKnownSenders() {
    // Posted before the daemon starts and run on the store thread; up to 200000 senders from
    // before today become known to the quota.
    worker.Post({[this](store::Database& database) {
                   const text::DateTime today = std::floor(platform::Now());
                   for (const std::string& sender : CommitOrRollBack(database, [&] { return SendersBefore(database, today, 200000); }))
                     quota.Know(sender);
                 },
                 [] {}});
  }

  void Start() {
    LearnKnownSenders();
    // Suspend and resume must be allowed, or Suspend could not hold a connection while the
    // database works.
    const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    // The daemon serves the socket made by Bind, so Bind must come first.
    daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Impl::OnRequest, this,                                     //
        MHD_OPTION_LISTEN_SOCKET, listenSocket,                                                   //
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(std::max(1, options.threads)),         //
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(options.maxConnections),               //
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(options.readTimeout.count()),        //
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, options.maxHeaderBytes,                                //
        MHD_OPTION_URI_LOG_CALLBACK, &Impl::OnRequestLine, this,                                  //
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted, this,                                    //
        MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, this,                                  //
        MHD_OPTION_END);
    if (!daemon) throw std::runtime_error("the HTTP server could not start");
  }

  void Finish() {
    // Jobs not started are dropped, the one under way ends: every suspended connection is resumed.
    // A stored upload then gets its "OK" out before the connections close. (The library's own
    // quiescing races with its threads' handling of the listening socket, so it is not used.) A
    // set being stored is abandoned; its rollback is not waited for long.
    reads.Stop();
    // Stop returns false when the set being stored is not rolled back within kRollbackPatience,
    // 1000 ms.
    rollingBack = !worker.Stop(kRollbackPatience);
    // The library must not stop with the abandoned upload's connection suspended: then the
    // daemon stops once the rollback is over (see ~Impl), unless the process ends first.
    if (rollingBack) return;
    // Waits at most 500 ms, checking every 10 ms, for stored sets' "OK" replies to go out.
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    while (storedUnanswered > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    MHD_stop_daemon(daemon);
    daemon = nullptr;
  }

  // When Finish returned early because of a rollback, the daemon is still running and is stopped
  // here, after the workers.
  ~Impl() {
    reads.Stop();
    worker.Stop();
    if (daemon) MHD_stop_daemon(daemon);
  }

  ServerOptions options;
  UpdateCache updates;
  UploadQuota quota;
  ByteBudget buffered;
  AddressHolds holds;
  ClientConnections connections;
  ConnectionDeadlines deadlines;
  // Atomic because the store thread increments it while the library's threads decrement it.
  std::atomic<int> storedUnanswered{0};
  static constexpr std::chrono::milliseconds kRollbackPatience{1000};
  bool rollingBack = false;

  int listenSocket = -1;
  int port = 0;
  MHD_Daemon* daemon = nullptr;
  std::mutex stateMutex;
  std::condition_variable stateChanged;
  bool stopRequested = false;
  bool running = false;
  // Bounds builds per client to two; it is kept apart from `holds`, which bounds requests.
  AddressHolds builders{2};
  std::mutex buildsMutex;
  int pendingBuilds = 0;
  std::map<std::string, int> buildsWaiting;  // by date
  // Last, so that they end first: their jobs use the members above. Stores go to `worker`; the
  // readers' builds and refreshes to `reads`, so that they never wait behind a large set.
  DatabaseWorker worker;
  DatabaseWorker reads;
};

// Opening the database happens in the workers' construction inside Impl.
ProducerServer::ProducerServer(const std::string& databaseName, ServerOptions options)
    : impl_(std::make_unique<Impl>(databaseName, std::move(options))) {}

// Stop wakes a Listen still running. The listening socket is closed here, and Impl, with its
// workers and daemon, is destroyed afterwards with impl_.
ProducerServer::~ProducerServer() {
  Stop();
  if (impl_->listenSocket >= 0) close(impl_->listenSocket);
}

// Listens on IPv4 only. An out-of-range port or an address that is not IPv4 text throws before any
// socket is made.
int ProducerServer::Bind() {
  Impl& impl = *impl_;
  const std::string where = "cannot listen on " + impl.options.address + " port " + std::to_string(impl.options.port);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(impl.options.port));
  if (impl.options.port < 0 || impl.options.port > 65535 || inet_pton(AF_INET, impl.options.address.c_str(), &address.sin_addr) != 1)
    throw std::runtime_error(where);
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int yes = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(s, impl.options.listenBacklog) != 0) {
    const std::string reason = std::strerror(errno);
    if (s >= 0) close(s);
    throw std::runtime_error(where + ": " + reason);
  }
  socklen_t length = sizeof address;
  // Reads back the port the system chose when the option was 0.
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  impl.listenSocket = s;
  impl.port = ntohs(address.sin_port);
  return impl.port;
}

void ProducerServer::Listen() {
  Impl& impl = *impl_;
  // stateMutex is held while the daemon starts and released only inside the wait, so IsRunning
  // waits until the start is done.
  std::unique_lock lock(impl.stateMutex);
  // A Stop that came before Listen makes it return without starting anything.
  if (impl.stopRequested) return;
  impl.Start();
  impl.running = true;
  impl.stateChanged.notify_all();
  impl.stateChanged.wait(lock, [&] { return impl.stopRequested; });
  // Finish runs with stateMutex held again, so IsRunning blocks until the daemon has stopped.
  impl.Finish();
  impl.running = false;
}

void ProducerServer::Stop() {
  Impl& impl = *impl_;
  {
    const std::lock_guard lock(impl.stateMutex);
    // The flag is set under the lock, so a Listen that has not yet reached its wait still sees it.
    impl.stopRequested = true;
  }
  impl.stateChanged.notify_all();
}

// Read without the lock; it means something only after Listen has returned.
bool ProducerServer::StoppedWhileRollingBack() const { return impl_->rollingBack; }

bool ProducerServer::IsRunning() const {
  const std::lock_guard lock(impl_->stateMutex);
  return impl_->running;
}

}  // namespace producer
