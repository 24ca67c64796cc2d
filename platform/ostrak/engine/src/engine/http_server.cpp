// The HTTP/1.1 transport of the engine: a libmicrohttpd daemon that collects request bodies
// and hands complete requests to a handler on its worker threads.
#include "http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace ostrak {
namespace {

// Per-request state: created on the first callback, freed in the completion callback.
struct RequestState {
    HttpRequest request;
    std::size_t received = 0; // body bytes, kept or dropped
};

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

MHD_Result noteWsdlArgument(void* cls, MHD_ValueKind, const char* key, const char*) {
    if (strcasecmp(key, "wsdl") == 0) {
        *static_cast<bool*>(cls) = true;
    }
    return MHD_YES;
}

std::string header(MHD_Connection* connection, const char* name, bool* present = nullptr) {
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    if (present != nullptr) {
        *present = value != nullptr;
    }
    return value != nullptr ? value : "";
}

std::string unquote(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

MHD_Result accessTrampoline(void* cls, MHD_Connection* connection, const char* url,
                            const char* method, const char*, const char* upload,
                            size_t* upload_size, void** context) {
    return static_cast<HttpServer*>(cls)->onRequest(connection, url, method, upload, upload_size,
                                                    context)
               ? MHD_YES
               : MHD_NO;
}

void completedTrampoline(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    static_cast<HttpServer*>(cls)->onCompleted(context);
}

void loggerTrampoline(void* cls, const char* format, va_list args) {
    char line[512];
    vsnprintf(line, sizeof line, format, args);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    static_cast<HttpServer*>(cls)->logError("HTTP server: " + text);
}

} // namespace

HttpResponse plainResponse(unsigned status, const std::string& text) {
    HttpResponse reply;
    reply.status = status;
    reply.content_type = "text/plain; charset=utf-8";
    reply.body = text + "\n";
    return reply;
}

HttpServer::HttpServer(Handler handler, ErrorLog error_log, HttpServerLimits limits)
    : handler_(std::move(handler)), error_log_(std::move(error_log)), limits_(limits) {}

HttpServer::~HttpServer() {
    stop(0);
}

void HttpServer::logError(const std::string& text) const {
    if (error_log_) {
        error_log_(text);
    }
}

bool HttpServer::start(const std::string& address, unsigned port, unsigned threads,
                       std::string& error) {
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

    unsigned flags =
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC | MHD_USE_ERROR_LOG;
    if (found->ai_family == AF_INET6) {
        flags |= MHD_USE_IPv6;
    }
    if (threads == 0) {
        threads = 1;
    }
    // Each pool thread polls its own connections and runs their requests, so the pool size is
    // the number of requests served at once; a pool of one is the plain internal thread.
    // The logger comes first so that errors about the other options reach it too.
    daemon_ = MHD_start_daemon(
        flags, static_cast<uint16_t>(port), nullptr, nullptr, &accessTrampoline, this,
        MHD_OPTION_EXTERNAL_LOGGER, &loggerTrampoline, this, MHD_OPTION_SOCK_ADDR, found->ai_addr,
        MHD_OPTION_NOTIFY_COMPLETED, &completedTrampoline, this, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(limits_.idle_timeout_seconds), MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned>(limits_.max_connections), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        static_cast<size_t>(limits_.connection_memory_bytes), MHD_OPTION_THREAD_POOL_SIZE,
        static_cast<unsigned>(threads > 1 ? threads : 0), MHD_OPTION_END);
    if (daemon_ == nullptr) {
        error = "cannot listen on " + address + ":" + service + ": " + std::strerror(errno);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info != nullptr ? info->port : port;
    return true;
}

void HttpServer::stop(unsigned grace_ms) {
    if (daemon_ == nullptr) {
        return;
    }
    MHD_socket listener = MHD_quiesce_daemon(daemon_);
    if (listener != MHD_INVALID_SOCKET) {
        close(listener);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
    while (in_flight_.load() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

int HttpServer::onRequest(void* connection_ptr, const char* url, const char* method,
                          const char* upload, std::size_t* upload_size, void** context) {
    auto* connection = static_cast<MHD_Connection*>(connection_ptr);
    auto* state = static_cast<RequestState*>(*context);
    if (state == nullptr) {
        state = new RequestState();
        *context = state;
        ++in_flight_;
        HttpRequest& request = state->request;
        request.method = method;
        request.path = url;
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &noteWsdlArgument,
                                  &request.wsdl_query);
        request.host = header(connection, MHD_HTTP_HEADER_HOST);
        request.content_type = header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
        request.soap_action = unquote(header(connection, "SOAPAction", &request.has_soap_action));
        bool get_wsdl =
            (request.method == "GET" || request.method == "HEAD") && request.wsdl_query;
        if (request.method != "POST" && !get_wsdl) {
            HttpResponse reply =
                plainResponse(405, "Method not allowed: use POST, or GET with ?wsdl");
            reply.headers.emplace_back("Allow", "POST, GET");
            return queue(connection, reply) == MHD_YES;
        }
        std::string length = header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        unsigned long long declared =
            length.empty() ? 0 : std::strtoull(length.c_str(), nullptr, 10);
        if (declared > limits_.max_body_bytes) {
            return queue(connection, plainResponse(413, "Request body too large")) == MHD_YES;
        }
        request.body.reserve(static_cast<std::size_t>(declared));
        return true;
    }
    if (*upload_size != 0) {
        // libmicrohttpd takes a response only once the body is in, so a body over the limit
        // is read and dropped to answer 413; one that goes on past twice the limit is cut
        // off by closing the connection.
        state->received += *upload_size;
        if (state->received > limits_.max_body_bytes) {
            std::string().swap(state->request.body);
            *upload_size = 0;
            return state->received <= 2 * limits_.max_body_bytes;
        }
        state->request.body.append(upload, *upload_size);
        *upload_size = 0;
        return true;
    }
    if (state->received > limits_.max_body_bytes) {
        return queue(connection, plainResponse(413, "Request body too large")) == MHD_YES;
    }
    HttpResponse reply;
    try {
        reply = handler_(state->request);
    } catch (const std::exception& e) {
        logError(std::string("request failed: ") + e.what());
        reply = plainResponse(500, "Internal server error");
    } catch (...) {
        logError("request failed with an unknown error");
        reply = plainResponse(500, "Internal server error");
    }
    return queue(connection, reply) == MHD_YES;
}

void HttpServer::onCompleted(void** context) {
    auto* state = static_cast<RequestState*>(*context);
    if (state == nullptr) {
        return;
    }
    delete state;
    *context = nullptr;
    --in_flight_;
}

} // namespace ostrak
