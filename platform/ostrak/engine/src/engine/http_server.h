// The HTTP/1.1 transport of the engine: a libmicrohttpd daemon that collects request bodies
// and hands complete requests to a handler, with the limits that keep hostile clients from
// starving the others.
#pragma once

#include <semaphore.h>
#include <sys/socket.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace ostrak {

// A request body, grown as its bytes arrive. Large bodies live in their own memory mapping,
// so the memory goes back to the system as soon as the request is done.
class RequestBody {
public:
    RequestBody() = default;
    ~RequestBody();
    RequestBody(const RequestBody&) = delete;
    RequestBody& operator=(const RequestBody&) = delete;

    const char* data() const { return data_ != nullptr ? data_ : ""; }
    std::size_t size() const { return size_; }
    // False when out of memory (the body is then unchanged).
    bool append(const char* bytes, std::size_t length);
    void clear();

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

struct HttpRequest {
    std::string method;
    std::string path; // without the query string
    bool wsdl_query = false;
    // The ?xsd= argument: a document of the service's WSDL description, by its path.
    std::optional<std::string> xsd_document;
    std::string host; // the Host header
    std::string content_type;
    std::string soap_action; // the SOAPAction header, quotes removed
    bool has_soap_action = false;
    RequestBody body;
};

struct HttpResponse {
    unsigned status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// A text/plain response of that status whose body is the text and a line end.
HttpResponse plainResponse(unsigned status, const std::string& text);

struct HttpServerLimits {
    std::size_t max_body_bytes = 16u * 1024 * 1024;
    // All request bodies buffered at once; a request that would go beyond gets 503.
    std::size_t max_buffered_bytes = 256u * 1024 * 1024;
    // A connection that sends nothing for this long is closed; a kept-alive connection must
    // also send its next whole request header block within this time of its last response.
    unsigned idle_timeout_seconds = 30;
    // A new connection must send its whole request header block within this time, and a body
    // must then arrive at no less than min_body_rate bytes per second after this much grace.
    unsigned header_timeout_seconds = 10;
    std::size_t min_body_rate = 1024;
    unsigned max_connections = 1024;
    std::size_t connection_memory_bytes = 32 * 1024; // bounds the request headers
};

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    using Log = std::function<void(const std::string&)>;

    // error_log receives failures of the server itself, warning_log what hostile or broken
    // clients make it do (at most a few lines a second).
    HttpServer(Handler handler, Log error_log, Log warning_log, HttpServerLimits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving with `workers` requests handled at once; false with `error`
    // set when the server cannot start. reuse_port lets other processes bind the same port
    // (SO_REUSEPORT), the kernel spreading the connections among them.
    bool start(const std::string& address, unsigned port, unsigned workers, std::string& error,
               bool reuse_port = false);
    // The bound port (useful when started on port 0).
    unsigned port() const { return port_; }
    // Stops accepting connections, waits up to `grace_ms` for requests in flight (answered
    // with "Connection: close"), then stops.
    void stop(unsigned grace_ms = 10000);
    bool running() const { return daemon_ != nullptr; }
    // GET and HEAD of this path go to the handler too (before start).
    void allowGet(const std::string& path) { get_path_ = path; }

    struct Connection;
    struct Request;

    // libmicrohttpd callbacks; public only so the C trampolines can reach them.
    void* onRequestLine(const char* uri);
    int onRequest(MHD_Connection* connection, const char* url, const char* method,
                  const char* version, const char* upload, std::size_t* upload_size,
                  void** context);
    void onCompleted(MHD_Connection* connection, void** context);
    void onConnectionStarted(MHD_Connection* connection, void** socket_context);
    void onConnectionClosed(void** socket_context);
    void logError(const std::string& text) const;
    void logWarning(const std::string& text);

private:
    void gatekeeper();
    // Hands an accepted connection to the daemon; false when it cannot be admitted.
    bool admit(int fd, const sockaddr* peer, socklen_t length, bool whole_header);
    void closeLocked(Connection* connection);
    void enforceDeadlines();
    void reportPressure();
    bool reserve(std::size_t bytes);
    void release(std::size_t bytes);
    bool onHeaders(MHD_Connection* connection, const char* url, const char* method,
                   const char* version, Request& state);
    int respond(MHD_Connection* connection, Request& state);

    Handler handler_;
    Log error_log_;
    Log warning_log_;
    HttpServerLimits limits_;
    std::string get_path_;
    MHD_Daemon* daemon_ = nullptr;
    unsigned port_ = 0;
    int listener_ = -1;
    int wake_ = -1; // eventfd that wakes the gatekeeper to stop
    std::thread gatekeeper_thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> in_flight_{0};
    std::atomic<std::size_t> buffered_{0};
    sem_t workers_{};
    bool workers_ready_ = false;

    std::mutex connections_lock_;
    std::unordered_set<Connection*> connections_;
    // Admitted and not yet closed or shut down; counted from admission, before the
    // connection's thread registers it.
    std::size_t open_connections_ = 0;

    // What the gatekeeper did in the current second, reported once a second.
    unsigned refused_in_window_ = 0;
    unsigned evicted_in_window_ = 0;
    unsigned timed_out_in_window_ = 0;

    std::mutex warning_lock_;
    long long warning_window_ = 0;
    unsigned warnings_in_window_ = 0;
    unsigned suppressed_warnings_ = 0;
};

} // namespace ostrak
