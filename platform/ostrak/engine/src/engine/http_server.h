// The HTTP/1.1 transport of the engine: a libmicrohttpd daemon that collects request bodies
// and hands complete requests to a handler on its worker threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct MHD_Daemon;

namespace ostrak {

struct HttpRequest {
    std::string method;
    std::string path; // without the query string
    bool wsdl_query = false;
    std::string host; // the Host header
    std::string content_type;
    std::string soap_action; // the SOAPAction header, quotes removed
    bool has_soap_action = false;
    std::string body;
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
    unsigned idle_timeout_seconds = 30;
    unsigned max_connections = 1024;
    std::size_t connection_memory_bytes = 32 * 1024; // bounds the request headers
};

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    using ErrorLog = std::function<void(const std::string&)>;

    HttpServer(Handler handler, ErrorLog error_log, HttpServerLimits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; false with `error` set when the daemon cannot start.
    bool start(const std::string& address, unsigned port, unsigned threads, std::string& error);
    // The bound port (useful when started on port 0).
    unsigned port() const { return port_; }
    // Stops accepting connections, waits up to `grace_ms` for requests in flight, then stops.
    void stop(unsigned grace_ms = 10000);
    bool running() const { return daemon_ != nullptr; }

    // libmicrohttpd callbacks; public only so the C trampolines can reach them.
    int onRequest(void* connection, const char* url, const char* method, const char* upload,
                  std::size_t* upload_size, void** context);
    void onCompleted(void** context);
    void logError(const std::string& text) const;

private:
    Handler handler_;
    ErrorLog error_log_;
    HttpServerLimits limits_;
    MHD_Daemon* daemon_ = nullptr;
    unsigned port_ = 0;
    std::atomic<int> in_flight_{0};
};

} // namespace ostrak
