// Helpers of the engine tests: raw HTTP exchanges over loopback and SOAP envelope texts.
#include "test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace ostrak_test {
namespace {

// Provides the tests with a plain socket client and with objects that own the engine's environment
// and server. A request text from httpRequest, often around a soap11 or soap12 envelope, goes to
// rawExchange, which connects through connectLoopback and splits the answer into a RawReply. Env
// and TestServer acquire in the constructor and free in the destructor. connectLoopback returns -1
// when the connection fails; otherwise the caller has to close the descriptor.
int connectLoopback(unsigned port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    // Limits each single recv to 10 seconds of silence, not the exchange as a whole.
    timeval timeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
}

} // namespace

RawReply rawExchange(unsigned port, const std::string& bytes) {
    RawReply reply;
    int fd = connectLoopback(port);
    if (fd < 0) {
        return reply;
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break; // the server may refuse before reading everything
        }
        sent += static_cast<size_t>(n);
    }
    std::string all;
    char buffer[8192];
    for (;;) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        all.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    auto end_of_head = all.find("\r\n\r\n");
    if (all.compare(0, 5, "HTTP/") != 0 || end_of_head == std::string::npos) {
        return reply;
    }
    reply.status = std::atoi(all.c_str() + all.find(' ') + 1);
    reply.head = all.substr(0, end_of_head);
    reply.body = all.substr(end_of_head + 4);
    return reply;
}

std::string httpRequest(const std::string& method, const std::string& path,
                        const std::string& content_type, const std::string& body,
                        const std::string& extra_headers) {
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!content_type.empty()) {
        request += "Content-Type: " + content_type + "\r\n";
    }
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += extra_headers + "Connection: close\r\n\r\n" + body;
    return request;
}

// Both arguments are inserted unescaped and may use the prefix s.
std::string soap11(const std::string& body_content, const std::string& header) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">" + header +
           "<s:Body>" + body_content + "</s:Body></s:Envelope>";
}

std::string soap12(const std::string& body_content, const std::string& header) {
    return "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\">" + header +
           "<s:Body>" + body_content + "</s:Body></s:Envelope>";
}

unsigned closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one, which getsockname then reads.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace ostrak_test

namespace ostrak_test {

Env::Env() : env_(ostrak_env_create_all(OSTRAK_TEST_LOG, OSTRAK_LOG_LEVEL_DEBUG)) {}

Env::~Env() {
    ostrak_env_free(env_);
}

int Env::errorNumber() const {
    return ostrak_error_get_number(ostrak_env_get_error(env_));
}

std::string Env::errorMessage() const {
    return ostrak_error_get_message(ostrak_env_get_error(env_));
}

TestServer::TestServer(unsigned threads)
    : env_(ostrak_env_create_all(OSTRAK_TEST_LOG, OSTRAK_LOG_LEVEL_DEBUG)) {
    ostrak_http_server_options_t options;
    ostrak_http_server_options_init(&options);
    options.port = 0;
    options.threads = threads;
    options.max_request_bytes = kMaxRequestBytes;
    options.idle_timeout_seconds = kIdleTimeoutSeconds;
    server_ = ostrak_http_server_create(env_, OSTRAK_TEST_REPOSITORY, &options);
    if (server_ != nullptr && ostrak_http_server_start(env_, server_) == OSTRAK_SUCCESS) {
        port_ = ostrak_http_server_get_port(env_, server_);
    }
}

TestServer::~TestServer() {
    // The server goes first, since freeing it still needs the environment.
    ostrak_http_server_free(env_, server_);
    ostrak_env_free(env_);
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::stop() {
    ostrak_http_server_stop(env_, server_);
}

TestServer& sharedServer() {
    // Built on the first call; the language makes this initialization thread-safe.
    static TestServer server;
    return server;
}

} // namespace ostrak_test
