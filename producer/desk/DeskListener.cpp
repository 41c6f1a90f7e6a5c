/*
 * Serves the desk over libmicrohttpd with one thread per connection, turning each exchange into a
 * DeskRequest for DeskSite::Handle and its DeskReply back into a response. For each request the
 * library calls OnRequest several times: first with headers only, then once per body chunk, then
 * with no data. Handle keeps the body in an Exchange hung on the per-request state pointer until
 * OnCompleted frees it. ConnectionDeadlines, shared by every connection thread, is told when a
 * connection opens and closes, and is moved forward at each stage: header, body, sending and idle.
 */
#include "producer/desk/DeskListener.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>
#include <stdexcept>

#include "producer/ConnectionDeadlines.h"
#include "producer/desk/DeskHttp.h"
#include "producer/desk/DeskSite.h"

namespace producer::desk {
namespace {

using Clock = std::chrono::steady_clock;

// Per-request state: the POST body as it accumulates across calls, and whether it went past
// maxFormBytes.
struct Exchange {
  std::string body;
  bool tooLarge = false;
};

std::string PeerAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  char text[INET6_ADDRSTRLEN] = {};
  // Gives "?" when the library reports no peer address; otherwise the IPv4 or IPv6 address as
  // numeric text.
  if (!info || !info->client_addr) return "?";
  if (info->client_addr->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(info->client_addr)->sin6_addr, text, sizeof text);
  else
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr, text, sizeof text);
  return text;
}

// Called once per query argument, with the map as cls; a repeated name keeps the value seen last.
MHD_Result CollectQuery(void* cls, MHD_ValueKind, const char* key, const char* value) {
  (*static_cast<std::map<std::string, std::string>*>(cls))[key ? key : ""] = value ? value : "";
  return MHD_YES;
}

}  // namespace

struct DeskListener::Impl {
  DeskSite& site;
  DeskListenerOptions options;
  ServerOptions bounds;
  ConnectionDeadlines deadlines;
  MHD_Daemon* daemon = nullptr;

  // MHD_RESPMEM_MUST_COPY makes the library copy the body, so the reply may go away when this
  // returns. Destroying the response right after queueing gives up only this reference.
  MHD_Result Answer(MHD_Connection* connection, const DeskReply& reply) {
    MHD_Response* response =
        MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);
    return queued;
  }

  MHD_Result Handle(MHD_Connection* connection, const char* url, const char* method, const char* data, size_t* size,
                    void** state) {
    // The first call carries only the headers. It creates the Exchange and gives the client
    // bodyTime to send the body. Returning without a reply lets the library go on to read the
    // body.
    if (!*state) {
      *state = new Exchange;
      deadlines.Extend(connection, Clock::now() + bounds.bodyTime);
      return MHD_YES;
    }
    auto& exchange = *static_cast<Exchange*>(*state);
    if (*size > 0) {
      // A body that would pass maxFormBytes is no longer stored, but each chunk is still marked
      // consumed with *size = 0, so the upload runs to its end and the 413 is sent afterwards.
      // Example: with the 4 MiB default, a 3 MiB body followed by a 2 MiB chunk sets tooLarge and
      // keeps 3 MiB.
      if (exchange.body.size() + *size > options.maxFormBytes) exchange.tooLarge = true;
      if (!exchange.tooLarge) exchange.body.append(data, *size);
      *size = 0;
      return MHD_YES;
    }
    // A call with no data means the whole body has arrived; from here the client has sendTime to
    // take the reply.
    deadlines.Extend(connection, Clock::now() + bounds.sendTime);
    if (exchange.tooLarge) return Answer(connection, {413, {{"Content-Type", "text/plain; charset=utf-8"}}, "too large\n"});
    DeskRequest request;
    request.method = method;
    if (request.method != "GET" && request.method != "POST")
      return Answer(connection, {405, {{"Allow", "GET, POST"}}, ""});
    request.path = url;
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectQuery, &request.query);
    if (request.method == "POST") request.form = DecodeForm(exchange.body);
    const char* cookie = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_COOKIE);
    request.sessionCookie = cookie ? CookieValue(cookie, kSessionCookie) : std::string();
    request.address = PeerAddress(connection);
    // The forwarded address and scheme are honoured only from the configured front. From any other
    // peer these headers are ignored and https stays false.
    if (!bounds.trustedFront.empty() && request.address == bounds.trustedFront) {
      if (const char* real = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Real-IP")) request.address = real;
      const char* proto = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Forwarded-Proto");
      request.https = proto && std::strcmp(proto, "https") == 0;
    }
    return Answer(connection, site.Handle(request));
  }

  static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                              const char* data, size_t* size, void** state) {
    try {
      // No exception may cross into the C library, so any exception becomes MHD_NO here.
      return static_cast<Impl*>(cls)->Handle(connection, url, method, data, size, state);
    } catch (...) {
      return MHD_NO;  // the connection is closed; the desk keeps serving
    }
  }

  // Runs once per request however it ended, so an Exchange is freed even when the final call never
  // came. The idle deadline then bounds how long a kept-alive connection may wait for its next
  // request.
  static void OnCompleted(void* cls, MHD_Connection* connection, void** state, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(*state);
    *state = nullptr;
    auto& impl = *static_cast<Impl*>(cls);
    impl.deadlines.Extend(connection, Clock::now() + impl.bounds.idleTime);
  }

  static void OnConnection(void* cls, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
    auto& impl = *static_cast<Impl*>(cls);
    // A new connection gets headerTime to send its headers. If the library cannot report the
    // socket, the connection is not registered.
    if (code == MHD_CONNECTION_NOTIFY_CLOSED) return impl.deadlines.Closed(connection);
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info) impl.deadlines.Opened(connection, info->connect_fd, Clock::now() + impl.bounds.headerTime);
  }
};

DeskListener::DeskListener(DeskSite& site, DeskListenerOptions options, const ServerOptions& bounds)
    : impl_(new Impl{site, std::move(options), bounds, ConnectionDeadlines(), nullptr}) {}

DeskListener::~DeskListener() { Stop(); }

int DeskListener::Start() {
  sockaddr_in6 any6{};
  sockaddr_in any4{};
  const sockaddr* where = nullptr;
  // The address must be a literal: the IPv4 form is tried first, then IPv6, and a host name
  // throws.
  if (inet_pton(AF_INET, impl_->options.address.c_str(), &any4.sin_addr) == 1) {
    any4.sin_family = AF_INET;
    any4.sin_port = htons(static_cast<uint16_t>(impl_->options.port));
    where = reinterpret_cast<const sockaddr*>(&any4);
  } else if (inet_pton(AF_INET6, impl_->options.address.c_str(), &any6.sin6_addr) == 1) {
    any6.sin6_family = AF_INET6;
    any6.sin6_port = htons(static_cast<uint16_t>(impl_->options.port));
    where = reinterpret_cast<const sockaddr*>(&any6);
  } else {
    throw std::runtime_error("the desk's address is not an IP address: " + impl_->options.address);
  }
  const bool front = !impl_->bounds.trustedFront.empty();
  unsigned flags = MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD;
  if (where->sa_family == AF_INET6) flags |= MHD_USE_IPv6;
  // Behind a trusted front every connection comes from the front's own address, so the per-address
  // limit is 0, which the library reads as no limit. Without a front it is the readers' bound
  // capped at 8. The read timeout is passed as whole seconds.
  impl_->daemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &Impl::OnRequest, impl_.get(),                                       //
      MHD_OPTION_SOCK_ADDR, where,                                                                        //
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(impl_->options.maxConnections),                 //
      MHD_OPTION_PER_IP_CONNECTION_LIMIT,                                                                 //
      front ? 0u : static_cast<unsigned>(std::min(impl_->bounds.maxConnectionsPerAddress, 8)),           //
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(impl_->bounds.readTimeout.count()),           //
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, impl_->bounds.maxHeaderBytes,                                   //
      MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted, impl_.get(),                                      //
      MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, impl_.get(),                                    //
      MHD_OPTION_END);
  if (!impl_->daemon) throw std::runtime_error("the desk cannot listen on " + impl_->options.address + ":" +
                                               std::to_string(impl_->options.port));
  // With port 0 the system picks a free port, and the bound port is read back so the caller learns
  // it. The configured port is returned if the library cannot say.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
  return info ? info->port : impl_->options.port;
}

void DeskListener::Stop() {
  // Clearing the pointer makes a repeated call, such as the destructor's after an explicit Stop,
  // do nothing.
  if (impl_->daemon) MHD_stop_daemon(impl_->daemon);
  impl_->daemon = nullptr;
}

DeskListenerOptions DeskAddress(const std::string& text) {
  DeskListenerOptions options;
  // The last colon splits off the port. So "[::1]:9000" gives address "::1" once the brackets are
  // dropped, with port 9000. "9000" alone keeps the default 127.0.0.1.
  const std::size_t colon = text.rfind(':');
  std::string port = colon == std::string::npos ? text : text.substr(colon + 1);
  if (colon != std::string::npos) {
    options.address = text.substr(0, colon);
    if (options.address.size() > 2 && options.address.front() == '[' && options.address.back() == ']')
      options.address = options.address.substr(1, options.address.size() - 2);
  }
  int value = -1;
  // The whole port text must be a number in 0..65535: "80x", "" and "70000" all throw, and 0 asks
  // for any free port.
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (error != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535)
    throw std::invalid_argument("--desk takes ADDRESS:PORT or PORT, not " + text);
  options.port = value;
  return options;
}

}  // namespace producer::desk
