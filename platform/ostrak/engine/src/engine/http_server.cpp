// The HTTP/1.1 transport of the engine: a libmicrohttpd daemon that collects request bodies
// and hands complete requests to a handler, with the limits that keep hostile clients from
// starving the others.
#include "http_server.h"

#include <ostrak/ostrak_defines.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace ostrak {

// Connection and request state. A connection is registered from its start to its close
// notification; its fields are read by the gatekeeper thread while the connection's own
// thread moves it from phase to phase.
enum Phase : int { AwaitingRequest, ReceivingBody, Serving };

struct HttpServer::Connection {
    int fd = -1;
    std::atomic<int> phase{AwaitingRequest};
    std::atomic<bool> kept_alive{false}; // has served a request before
    std::atomic<long long> since_ms{0};  // start of the current phase
    std::atomic<std::size_t> received{0};
    bool closing = false; // the gatekeeper shut it down; guarded by connections_lock_
};

// Per-request state: created when the request line arrives, freed in the completion callback.
struct HttpServer::Request {
    HttpRequest request;
    bool encodes_nul = false; // the address as sent encodes a NUL byte
    bool started = false;
    bool refused = false;     // a response was queued before the body
    bool over_limit = false;  // the body went past max_body_bytes
    bool over_budget = false; // the body did not fit in max_buffered_bytes
    std::size_t received = 0; // body bytes, kept or dropped
    std::size_t reserved = 0; // of max_buffered_bytes
};

namespace {

// Bodies of at least this size get a mapping of their own.
constexpr std::size_t kMappedBody = 128 * 1024;
// A connection waiting for a request this long may be closed to admit a new one when all
// connection slots are taken.
constexpr long long kEvictableAfterMs = 1000;
// How often the gatekeeper checks the deadlines of connections.
constexpr int kTickMs = 200;
// A refused connection is given this long to read its 503 before it is closed.
constexpr long long kLingerMs = 1000;
constexpr std::size_t kMaxLingering = 256;
constexpr unsigned kWarningsPerSecond = 10;

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::size_t pageRound(std::size_t bytes) {
    const std::size_t page = 4096;
    return (bytes + page - 1) / page * page;
}

MHD_Result queue(MHD_Connection* connection, const HttpResponse& reply) {
    MHD_Response* response = MHD_create_response_from_buffer(
        reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) {
        return MHD_NO;
    }
    if (!reply.content_type.empty()) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.content_type.c_str());
    }
    for (const auto& header : reply.headers) {
        MHD_add_response_header(response, header.first.c_str(), header.second.c_str());
    }
    MHD_Result result = MHD_queue_response(connection, reply.status, response);
    MHD_destroy_response(response);
    return result;
}

// A refusal sent before the body is read: the connection closes after it, so no byte of an
// unread body is ever taken for a request of its own.
MHD_Result refuse(MHD_Connection* connection, unsigned status, const std::string& text) {
    HttpResponse reply = plainResponse(status, text);
    reply.headers.emplace_back(MHD_HTTP_HEADER_CONNECTION, "close");
    return queue(connection, reply);
}

MHD_Result noteWsdlArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
    HttpRequest& request = *static_cast<HttpRequest*>(cls);
    if (strcasecmp(key, "wsdl") == 0) {
        request.wsdl_query = true;
    } else if (strcasecmp(key, "xsd") == 0 && !request.xsd_document) {
        request.xsd_document = value != nullptr ? value : "";
    }
    return MHD_YES;
}

// What the server reads of a request's headers, gathered in one pass over them: the first
// of each header it uses, and about the length of the body every header that tells it. The
// texts are the library's, valid while the request is.
struct RequestHeaders {
    const char* host = nullptr;
    const char* content_type = nullptr;
    const char* soap_action = nullptr;
    std::size_t soap_action_size = 0;
    unsigned lengths = 0;
    const char* length = nullptr; // the first Content-Length
    std::size_t length_size = 0;
    bool lengths_differ = false;
    bool chunked = false;
};

bool named(const char* key, std::size_t key_size, const char* name, std::size_t name_size) {
    return key_size == name_size && strncasecmp(key, name, name_size) == 0;
}

MHD_Result noteHeader(void* cls, MHD_ValueKind, const char* key, std::size_t key_size,
                      const char* value, std::size_t value_size) {
    auto* headers = static_cast<RequestHeaders*>(cls);
    auto is = [&](const char* name) { return named(key, key_size, name, std::strlen(name)); };
    if (value == nullptr) {
        value = "";
        value_size = 0;
    }
    if (is(MHD_HTTP_HEADER_CONTENT_LENGTH)) {
        if (headers->lengths++ == 0) {
            headers->length = value;
            headers->length_size = value_size;
        } else if (value_size != headers->length_size ||
                   std::memcmp(value, headers->length, value_size) != 0) {
            headers->lengths_differ = true;
        }
    } else if (is(MHD_HTTP_HEADER_TRANSFER_ENCODING)) {
        headers->chunked = true;
    } else if (is(MHD_HTTP_HEADER_HOST)) {
        headers->host = headers->host != nullptr ? headers->host : value;
    } else if (is(MHD_HTTP_HEADER_CONTENT_TYPE)) {
        headers->content_type = headers->content_type != nullptr ? headers->content_type : value;
    } else if (is("SOAPAction") && headers->soap_action == nullptr) {
        headers->soap_action = value;
        headers->soap_action_size = value_size;
    }
    return MHD_YES;
}

// The SOAPAction header's value without its quotes.
std::string unquote(const char* value, std::size_t size) {
    if (size >= 2 && value[0] == '"' && value[size - 1] == '"') {
        return std::string(value + 1, size - 2);
    }
    return std::string(value, size);
}

// True when the address (path and query), before percent-decoding, encodes a NUL byte,
// which would cut the decoded path or argument short.
bool encodesNul(const char* raw_uri) {
    for (const char* at = raw_uri; *at != '\0'; ++at) {
        if (at[0] == '%' && at[1] == '0' && at[2] == '0') {
            return true;
        }
    }
    return false;
}

HttpServer::Connection* connectionOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<HttpServer::Connection*>(info->socket_context) : nullptr;
}

void enterPhase(HttpServer::Connection* connection, Phase phase) {
    if (connection != nullptr) {
        connection->since_ms.store(nowMs(), std::memory_order_relaxed);
        connection->received.store(0, std::memory_order_relaxed);
        connection->phase.store(phase, std::memory_order_release);
    }
}

MHD_Result accessTrampoline(void* cls, MHD_Connection* connection, const char* url,
                            const char* method, const char* version, const char* upload,
                            size_t* upload_size, void** context) {
    try {
        return static_cast<HttpServer*>(cls)->onRequest(connection, url, method, version, upload,
                                                        upload_size, context)
                   ? MHD_YES
                   : MHD_NO;
    } catch (...) {
        return MHD_NO; // out of memory: the library closes the connection
    }
}

void* requestLineTrampoline(void* cls, const char* uri, MHD_Connection*) {
    return static_cast<HttpServer*>(cls)->onRequestLine(uri);
}

void completedTrampoline(void* cls, MHD_Connection* connection, void** context,
                         MHD_RequestTerminationCode) {
    static_cast<HttpServer*>(cls)->onCompleted(connection, context);
}

void connectionTrampoline(void* cls, MHD_Connection* connection, void** socket_context,
                          MHD_ConnectionNotificationCode code) {
    auto* server = static_cast<HttpServer*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        server->onConnectionStarted(connection, socket_context);
    } else {
        server->onConnectionClosed(socket_context);
    }
}

// libmicrohttpd's messages: a format of its own with its arguments.
void loggerTrampoline(void* cls, const char* format, va_list args) OSTRAK_PRINTF_FORMAT(2, 0);

void loggerTrampoline(void* cls, const char* format, va_list args) {
    char line[512];
    vsnprintf(line, sizeof line, format, args);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    // The library's messages are about connections: what clients did, not server failures.
    static_cast<HttpServer*>(cls)->logWarning("HTTP server: " + text);
}

const char kBusyReply[] = "HTTP/1.1 503 Service Unavailable\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n"
                          "Content-Length: 42\r\n"
                          "Retry-After: 1\r\n"
                          "Connection: close\r\n"
                          "\r\n"
                          "Server busy: too many connections at once\n";

const char kBadRequestReply[] = "HTTP/1.1 400 Bad Request\r\n"
                                "Content-Type: text/plain; charset=utf-8\r\n"
                                "Content-Length: 42\r\n"
                                "Connection: close\r\n"
                                "\r\n"
                                "Bad request: the request line is malformed\n";

// What has arrived of a new connection's request. Connections are accepted only once data
// has arrived (see listenOn), so a client's first packet is usually there already.
enum class Arrival { Partial, WholeHeader, Garbage };

Arrival peekArrival(int fd) {
    char start[8192];
    ssize_t n = recv(fd, start, sizeof start, MSG_PEEK | MSG_DONTWAIT);
    if (n <= 0) {
        return Arrival::Partial;
    }
    const char* end = start + n;
    const char* line = start;
    while (line < end && (*line == '\r' || *line == '\n')) {
        ++line; // empty lines before a request are allowed
    }
    const char* line_end = static_cast<const char*>(std::memchr(line, '\n', end - line));
    if (line_end == nullptr) {
        return Arrival::Partial;
    }
    // A first line of one word the HTTP library would drop without an answer.
    if (line_end > line && std::memchr(line, ' ', line_end - line) == nullptr) {
        return Arrival::Garbage;
    }
    for (const char* at = line_end; at + 1 < end; ++at) {
        if (at[0] == '\n' && (at[1] == '\n' || (at[1] == '\r' && at + 2 < end && at[2] == '\n'))) {
            return Arrival::WholeHeader;
        }
    }
    return Arrival::Partial;
}

// Opens a non-blocking listening socket on the address; its connections are accepted once
// their first bytes have arrived (or after `defer_seconds`).
int listenOn(const addrinfo& address, int defer_seconds, bool reuse_port, std::string& error) {
    int fd = socket(address.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (reuse_port && setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0) {
        error = std::string("SO_REUSEPORT: ") + std::strerror(errno);
        close(fd);
        return -1;
    }
    if (address.ai_family == AF_INET6) {
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    }
    setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &defer_seconds, sizeof defer_seconds);
    if (bind(fd, address.ai_addr, address.ai_addrlen) != 0 || listen(fd, SOMAXCONN) != 0) {
        error = std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

unsigned boundPort(int fd) {
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return 0;
    }
    if (bound.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    }
    return ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

} // namespace

RequestBody::~RequestBody() {
    clear();
}

void RequestBody::clear() {
    if (mapped_) {
        munmap(data_, capacity_);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = capacity_ = 0;
    mapped_ = false;
}

bool RequestBody::append(const char* bytes, std::size_t length) {
    if (length == 0) {
        return true;
    }
    if (size_ + length > capacity_) {
        std::size_t wanted = std::max(size_ + length, capacity_ * 2);
        if (wanted < kMappedBody) {
            auto* grown = static_cast<char*>(std::realloc(data_, wanted));
            if (grown == nullptr) {
                return false;
            }
            data_ = grown;
            capacity_ = wanted;
        } else {
            wanted = pageRound(wanted);
            void* grown = mapped_ ? mremap(data_, capacity_, wanted, MREMAP_MAYMOVE)
                                  : mmap(nullptr, wanted, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (grown == MAP_FAILED) {
                return false;
            }
            if (!mapped_) {
                std::memcpy(grown, data_, size_);
                std::free(data_);
            }
            data_ = static_cast<char*>(grown);
            capacity_ = wanted;
            mapped_ = true;
        }
    }
    std::memcpy(data_ + size_, bytes, length);
    size_ += length;
    return true;
}

HttpResponse plainResponse(unsigned status, const std::string& text) {
    HttpResponse reply;
    reply.status = status;
    reply.content_type = "text/plain; charset=utf-8";
    reply.body = text + "\n";
    return reply;
}

HttpServer::HttpServer(Handler handler, Log error_log, Log warning_log, HttpServerLimits limits)
    : handler_(std::move(handler)), error_log_(std::move(error_log)),
      warning_log_(std::move(warning_log)), limits_(limits) {}

// The daemon's threads hold this pointer, so they must have ended before the members go away; the
// zero grace skips the wait for requests in flight.
HttpServer::~HttpServer() {
    stop(0);
}

void HttpServer::logError(const std::string& text) const {
    if (error_log_) {
        error_log_(text);
    }
}

void HttpServer::logWarning(const std::string& text) {
    if (!warning_log_) {
        return;
    }
    unsigned suppressed = 0;
    {
        std::lock_guard<std::mutex> hold(warning_lock_);
        long long second = nowMs() / 1000;
        if (second != warning_window_) {
            suppressed = suppressed_warnings_;
            warning_window_ = second;
            warnings_in_window_ = 0;
            suppressed_warnings_ = 0;
        }
        if (++warnings_in_window_ > kWarningsPerSecond) {
            ++suppressed_warnings_;
            return;
        }
    }
    if (suppressed != 0) {
        warning_log_("HTTP server: " + std::to_string(suppressed) +
                     " more lines of this kind were left out in the last second");
    }
    warning_log_(text);
}

bool HttpServer::start(const std::string& address, unsigned port, unsigned workers,
                       std::string& error, bool reuse_port) {
    if (daemon_ != nullptr) {
        error = "the server is already running";
        return false;
    }
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        error = "invalid bind address '" + address + "' (a numeric IPv4 or IPv6 address)";
        return false;
    }
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> bound(found, freeaddrinfo);
    std::string why;
    listener_ = listenOn(*found, static_cast<int>(limits_.header_timeout_seconds), reuse_port, why);
    if (listener_ < 0) {
        error = "cannot listen on " + address + " port " + service + ": " + why;
        return false;
    }
    port_ = boundPort(listener_);
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    workers_ready_ = sem_init(&workers_, 0, std::max(1u, workers)) == 0;
    if (wake_ < 0 || !workers_ready_) {
        error = std::string("cannot start the server: ") + std::strerror(errno);
        stop(0);
        return false;
    }

    // With several workers, every connection has a thread of its own, so a slow request
    // holds up no other connection while a worker is free; the worker semaphore bounds how
    // many requests are handled at once. With one worker, one thread polls every connection
    // and handles their requests in turn, which spares a thread switch per request. Either
    // way a gatekeeper thread accepts the connections itself, to refuse those beyond the
    // limit with 503 and to close those that miss their deadlines; the library's own
    // connection limit leaves room for connections the gatekeeper has shut down but that
    // have not yet closed. The logger comes first so that errors about the other options
    // reach it too.
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ITC | MHD_USE_ERROR_LOG |
                     MHD_USE_NO_LISTEN_SOCKET |
                     (workers > 1 ? MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL : MHD_USE_EPOLL);
    daemon_ = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &accessTrampoline, this, MHD_OPTION_EXTERNAL_LOGGER,
        &loggerTrampoline, this, MHD_OPTION_URI_LOG_CALLBACK, &requestLineTrampoline, this,
        MHD_OPTION_NOTIFY_COMPLETED, &completedTrampoline, this, MHD_OPTION_NOTIFY_CONNECTION,
        &connectionTrampoline, this, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(limits_.idle_timeout_seconds), MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned>(2 * limits_.max_connections), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        static_cast<size_t>(limits_.connection_memory_bytes), MHD_OPTION_END);
    if (daemon_ == nullptr) {
        error = std::string("cannot start the HTTP daemon: ") + std::strerror(errno);
        stop(0);
        return false;
    }
    stopping_ = false;
    gatekeeper_thread_ = std::thread([this] { gatekeeper(); });
    return true;
}

void HttpServer::stop(unsigned grace_ms) {
    if (gatekeeper_thread_.joinable()) {
        stopping_ = true;
        uint64_t one = 1;
        if (write(wake_, &one, sizeof one) < 0) {
            logError(std::string("cannot wake the gatekeeper: ") + std::strerror(errno));
        }
        gatekeeper_thread_.join();
    }
    if (listener_ >= 0) {
        close(listener_);
        listener_ = -1;
    }
    if (daemon_ != nullptr) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
        while (in_flight_.load() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
    }
    if (wake_ >= 0) {
        close(wake_);
        wake_ = -1;
    }
    if (workers_ready_) {
        sem_destroy(&workers_);
        workers_ready_ = false;
    }
}

void HttpServer::gatekeeper() {
    struct Lingering {
        int fd;
        long long until_ms;
    };
    std::vector<Lingering> lingering;
    std::vector<pollfd> polled;
    long long next_check = nowMs() + kTickMs;
    long long accept_paused_until = 0;
    long long report_window = nowMs() / 1000;
    while (!stopping_) {
        long long now = nowMs();
        polled.clear();
        polled.push_back({wake_, POLLIN, 0});
        polled.push_back({now >= accept_paused_until ? listener_ : -1, POLLIN, 0});
        for (const Lingering& each : lingering) {
            polled.push_back({each.fd, POLLIN, 0});
        }
        int wait = static_cast<int>(std::max(0LL, next_check - now));
        if (poll(polled.data(), polled.size(), wait) < 0 && errno != EINTR) {
            logError(std::string("poll failed: ") + std::strerror(errno));
            std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
        }
        if (stopping_) {
            break;
        }
        now = nowMs();
        // Refused connections: drop what they send, close on their end or after the linger.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < lingering.size(); ++i) {
            bool done = now >= lingering[i].until_ms;
            if ((polled[2 + i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                char sink[4096];
                ssize_t n = recv(lingering[i].fd, sink, sizeof sink, MSG_DONTWAIT);
                done = done || n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
            }
            if (done) {
                close(lingering[i].fd);
            } else {
                lingering[kept++] = lingering[i];
            }
        }
        lingering.resize(kept);
        if ((polled[1].revents & POLLIN) != 0) {
            for (;;) {
                sockaddr_storage peer{};
                socklen_t length = sizeof peer;
                int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length,
                                 SOCK_CLOEXEC);
                if (fd < 0) {
                    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS ||
                        errno == ENOMEM) {
                        // Out of descriptors: leave the rest in the backlog for a moment.
                        logWarning(std::string("HTTP server: cannot accept a connection: ") +
                                   std::strerror(errno));
                        accept_paused_until = nowMs() + kTickMs;
                    }
                    break;
                }
                const char* reply = kBadRequestReply;
                std::size_t reply_length = sizeof kBadRequestReply - 1;
                Arrival arrival = peekArrival(fd);
                if (arrival != Arrival::Garbage) {
                    if (admit(fd, reinterpret_cast<sockaddr*>(&peer), length,
                              arrival == Arrival::WholeHeader)) {
                        continue;
                    }
                    // Beyond the limit: told so at once, not left waiting in the backlog.
                    ++refused_in_window_;
                    reply = kBusyReply;
                    reply_length = sizeof kBusyReply - 1;
                }
                ssize_t sent = send(fd, reply, reply_length, MSG_DONTWAIT | MSG_NOSIGNAL);
                if (sent > 0 && lingering.size() < kMaxLingering) {
                    shutdown(fd, SHUT_WR);
                    lingering.push_back({fd, nowMs() + kLingerMs});
                } else {
                    close(fd);
                }
            }
        }
        now = nowMs();
        if (now >= next_check) {
            enforceDeadlines();
            next_check = now + kTickMs;
        }
        if (now / 1000 != report_window) {
            report_window = now / 1000;
            reportPressure();
        }
    }
    for (const Lingering& each : lingering) {
        close(each.fd);
    }
    reportPressure();
}

void HttpServer::reportPressure() {
    if (refused_in_window_ == 0 && evicted_in_window_ == 0 && timed_out_in_window_ == 0) {
        return;
    }
    std::string line = "HTTP server: in the last second";
    if (refused_in_window_ != 0) {
        line += ", " + std::to_string(refused_in_window_) +
                " connections were refused with 503 (limit of " +
                std::to_string(limits_.max_connections) + " connections reached)";
    }
    if (evicted_in_window_ != 0) {
        line += ", " + std::to_string(evicted_in_window_) +
                " connections waiting for a request were closed to admit new ones";
    }
    if (timed_out_in_window_ != 0) {
        line += ", " + std::to_string(timed_out_in_window_) +
                " connections too slow to send their request were closed";
    }
    refused_in_window_ = evicted_in_window_ = timed_out_in_window_ = 0;
    logWarning(line);
}

bool HttpServer::admit(int fd, const sockaddr* peer, socklen_t length, bool whole_header) {
    {
        std::lock_guard<std::mutex> hold(connections_lock_);
        if (open_connections_ >= limits_.max_connections) {
            // Full: make room by closing the connection that has waited longest for a
            // request. A client that has sent its whole header may take the place of any
            // such connection; one still sending it, only of one that has waited long
            // enough not to be a client just arriving, so slow clients cannot push out
            // the valid ones.
            long long wait_at_least = whole_header ? 0 : kEvictableAfterMs;
            Connection* oldest = nullptr;
            long long now = nowMs();
            for (Connection* each : connections_) {
                if (!each->closing && each->phase.load() == AwaitingRequest &&
                    now - each->since_ms.load() >= wait_at_least &&
                    (oldest == nullptr || each->since_ms.load() < oldest->since_ms.load())) {
                    oldest = each;
                }
            }
            if (oldest == nullptr) {
                return false;
            }
            closeLocked(oldest);
            ++evicted_in_window_;
        }
        // Counted from now on, so that connections accepted in a burst cannot overshoot the
        // limit before their threads have started.
        ++open_connections_;
    }
    if (MHD_add_connection(daemon_, fd, peer, length) != MHD_YES) {
        // The connection never started (the library closed the socket).
        std::lock_guard<std::mutex> hold(connections_lock_);
        --open_connections_;
        logWarning(std::string("HTTP server: cannot serve a connection: ") +
                   std::strerror(errno));
    }
    return true;
}

void HttpServer::closeLocked(Connection* connection) {
    // The library closes the socket only after its close notification, which waits for
    // connections_lock_, so the descriptor is still the connection's own here.
    connection->closing = true;
    --open_connections_;
    shutdown(connection->fd, SHUT_RDWR);
}

void HttpServer::enforceDeadlines() {
    long long now = nowMs();
    const long long header_ms = 1000LL * limits_.header_timeout_seconds;
    const long long idle_ms = 1000LL * limits_.idle_timeout_seconds;
    std::lock_guard<std::mutex> hold(connections_lock_);
    for (Connection* each : connections_) {
        if (each->closing) {
            continue;
        }
        long long elapsed = now - each->since_ms.load(std::memory_order_relaxed);
        bool late = false;
        switch (static_cast<Phase>(each->phase.load(std::memory_order_acquire))) {
        case AwaitingRequest:
            late = elapsed > (each->kept_alive.load() ? idle_ms : header_ms);
            break;
        case ReceivingBody: {
            // The body earns time at the minimum rate, after a grace as long as the header's.
            long long earned =
                limits_.min_body_rate == 0
                    ? elapsed
                    : static_cast<long long>(each->received.load(std::memory_order_relaxed) *
                                             1000 / limits_.min_body_rate);
            late = elapsed > header_ms + earned;
            break;
        }
        case Serving:
            break;
        }
        if (late) {
            closeLocked(each);
            ++timed_out_in_window_;
        }
    }
}

void HttpServer::onConnectionStarted(MHD_Connection* connection, void** socket_context) {
    auto* state = new (std::nothrow) Connection();
    if (state == nullptr) {
        return; // then the connection goes without deadlines
    }
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    state->fd = info != nullptr ? info->connect_fd : -1;
    enterPhase(state, AwaitingRequest);
    std::lock_guard<std::mutex> hold(connections_lock_);
    try {
        connections_.insert(state);
    } catch (...) {
        delete state;
        return;
    }
    *socket_context = state;
}

void HttpServer::onConnectionClosed(void** socket_context) {
    auto* state = static_cast<Connection*>(*socket_context);
    std::lock_guard<std::mutex> hold(connections_lock_);
    if (state == nullptr) {
        --open_connections_; // admitted, but registration failed
        return;
    }
    if (!state->closing) {
        --open_connections_;
    }
    connections_.erase(state);
    delete state;
    *socket_context = nullptr;
}

bool HttpServer::reserve(std::size_t bytes) {
    std::size_t held = buffered_.load();
    do {
        if (held + bytes > limits_.max_buffered_bytes || held + bytes < held) {
            return false;
        }
    } while (!buffered_.compare_exchange_weak(held, held + bytes));
    return true;
}

void HttpServer::release(std::size_t bytes) {
    buffered_ -= bytes;
}

void* HttpServer::onRequestLine(const char* uri) {
    auto* request = new (std::nothrow) Request();
    if (request != nullptr) {
        request->encodes_nul = uri != nullptr && encodesNul(uri);
    }
    return request;
}

int HttpServer::onRequest(MHD_Connection* connection, const char* url, const char* method,
                          const char* version, const char* upload, std::size_t* upload_size,
                          void** context) {
    auto* state = static_cast<Request*>(*context);
    if (state == nullptr) {
        return false; // out of memory when the request line arrived
    }
    if (!state->started) {
        state->started = true;
        ++in_flight_;
        enterPhase(connectionOf(connection), ReceivingBody);
        return onHeaders(connection, url, method, version, *state);
    }
    if (state->refused) {
        *upload_size = 0; // no body follows a refusal: the connection closes
        return false;
    }
    if (*upload_size != 0) {
        std::size_t length = *upload_size;
        *upload_size = 0;
        state->received += length;
        if (Connection* owner = connectionOf(connection)) {
            owner->received.store(state->received, std::memory_order_relaxed);
        }
        // libmicrohttpd takes a response only once the body is in, so a body over a limit is
        // read and dropped to answer it; one that goes on past twice the size limit is cut
        // off by closing the connection.
        if (state->received > limits_.max_body_bytes) {
            state->over_limit = true;
        } else if (!state->over_budget && state->received > state->reserved) {
            // A body of unannounced length takes its share as it arrives.
            std::size_t more = std::max(state->received - state->reserved, std::size_t{65536});
            more = std::min(more, limits_.max_body_bytes - state->reserved);
            if (reserve(more)) {
                state->reserved += more;
            } else {
                state->over_budget = true;
            }
        }
        if (state->over_limit || state->over_budget) {
            state->request.body.clear();
            return state->received <= 2 * limits_.max_body_bytes;
        }
        return state->request.body.append(upload, length);
    }
    enterPhase(connectionOf(connection), Serving);
    if (state->over_limit) {
        return queue(connection, plainResponse(413, "Request body too large")) == MHD_YES;
    }
    if (state->over_budget) {
        return refuse(connection, 503, "Server busy: too many request bodies at once") ==
               MHD_YES;
    }
    return respond(connection, *state);
}

bool HttpServer::onHeaders(MHD_Connection* connection, const char* url, const char* method,
                           const char* version, Request& state) {
    auto refuseWith = [&](unsigned status, const std::string& text) {
        state.refused = true;
        return refuse(connection, status, text) == MHD_YES;
    };
    RequestHeaders headers;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &noteHeader, &headers);
    // Two lengths, or a length beside chunking: a front end and this server could see
    // different requests in the same bytes.
    if (headers.lengths_differ) {
        return refuseWith(400, "Bad request: Content-Length is given twice with different values");
    }
    if (headers.lengths != 0 && headers.chunked) {
        return refuseWith(400, "Bad request: Content-Length is given with Transfer-Encoding");
    }
    if (headers.host == nullptr && version != nullptr &&
        std::strcmp(version, MHD_HTTP_VERSION_1_1) == 0) {
        return refuseWith(400, "Bad request: an HTTP/1.1 request must have a Host header");
    }
    if (state.encodes_nul) {
        return refuseWith(404, "Not found: the address contains a NUL character");
    }
    HttpRequest& request = state.request;
    request.method = method;
    request.path = url;
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &noteWsdlArgument, &request);
    request.host = headers.host != nullptr ? headers.host : "";
    request.content_type = headers.content_type != nullptr ? headers.content_type : "";
    request.has_soap_action = headers.soap_action != nullptr;
    if (request.has_soap_action) {
        request.soap_action = unquote(headers.soap_action, headers.soap_action_size);
    }
    bool get_wsdl = (request.method == "GET" || request.method == "HEAD") &&
                    (request.wsdl_query || request.xsd_document ||
                     (!get_path_.empty() && request.path == get_path_));
    if (request.method != "POST" && !get_wsdl) {
        HttpResponse reply = plainResponse(405, "Method not allowed: use POST, or GET with ?wsdl");
        reply.headers.emplace_back("Allow", "POST, GET");
        reply.headers.emplace_back(MHD_HTTP_HEADER_CONNECTION, "close");
        state.refused = true;
        return queue(connection, reply) == MHD_YES;
    }
    unsigned long long declared =
        headers.length == nullptr ? 0 : std::strtoull(headers.length, nullptr, 10);
    if (declared > limits_.max_body_bytes) {
        return refuseWith(413, "Request body too large");
    }
    if (declared != 0) {
        if (!reserve(static_cast<std::size_t>(declared))) {
            return refuseWith(503, "Server busy: too many request bodies at once");
        }
        state.reserved = static_cast<std::size_t>(declared);
    }
    return true;
}

int HttpServer::respond(MHD_Connection* connection, Request& state) {
    HttpResponse reply;
    {
        // One of the workers' slots, given back however the handler ends.
        struct Slot {
            sem_t* workers;
            bool held;
            ~Slot() {
                if (held) {
                    sem_post(workers);
                }
            }
        };
        int waited;
        while ((waited = sem_wait(&workers_)) != 0 && errno == EINTR) {
        }
        Slot slot{&workers_, waited == 0};
        try {
            reply = handler_(state.request);
        } catch (const std::exception& e) {
            logError(std::string("request failed: ") + e.what());
            reply = plainResponse(500, "Internal server error");
        } catch (...) {
            logError("request failed with an unknown error");
            reply = plainResponse(500, "Internal server error");
        }
    }
    if (stopping_) {
        reply.headers.emplace_back(MHD_HTTP_HEADER_CONNECTION, "close");
    }
    return queue(connection, reply) == MHD_YES;
}

void HttpServer::onCompleted(MHD_Connection* connection, void** context) {
    auto* state = static_cast<Request*>(*context);
    if (state == nullptr) {
        return;
    }
    bool large = state->request.body.size() >= kMappedBody;
    release(state->reserved);
    if (state->started) {
        --in_flight_;
    }
    delete state;
    *context = nullptr;
    if (Connection* owner = connectionOf(connection)) {
        owner->kept_alive.store(true, std::memory_order_relaxed);
        enterPhase(owner, AwaitingRequest);
    }
    if (large) {
        // Parsing a large body leaves the allocator with much free memory: give it back.
        malloc_trim(0);
    }
}

} // namespace ostrak
