// The HTTP/1.1 client transport of the engine: one libcurl handle per client, so that
// consecutive requests to the same server reuse the connection.
#pragma once

#include <cstddef>
#include <string>

namespace ostrak {

enum class TransportFailure { None, ConnectionRefused, Timeout, Other };

struct HttpExchange {
    long status = 0;
    std::string content_type;
    std::string body;
    TransportFailure failure = TransportFailure::None;
    std::string error; // what the transport failure was, else empty
    bool out_of_memory = false; // the body could not be kept: the transfer was ended
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Posts `body`; false with `exchange.error` set when no HTTP response arrived.
    bool post(const std::string& url, const std::string& content_type,
              const std::string* soap_action, const std::string& body, long timeout_ms,
              HttpExchange& exchange);

    static constexpr std::size_t kMaxResponseBytes = 64u * 1024 * 1024;

private:
    void* curl_;
};

} // namespace ostrak
