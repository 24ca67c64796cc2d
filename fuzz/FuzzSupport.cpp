// Shared pieces of the fuzz targets: a loopback HTTP client and the in-process SOAP server.
#include "FuzzSupport.h"

#include <ostrak/ostrak_engine.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane_fuzz {

HttpReply exchange(unsigned port, const std::string& bytes) {
    HttpReply reply;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        reply.failure = std::string("socket: ") + std::strerror(errno);
        return reply;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // libFuzzer's -timeout alarm interrupts blocking calls: each is retried on EINTR (an
    // interrupted connect goes on by itself: EALREADY while it does, EISCONN once done).
    int connected;
    do {
        connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } while (connected != 0 && (errno == EINTR || errno == EALREADY));
    if (connected != 0 && errno != EISCONN) {
        reply.failure = std::string("connect: ") + std::strerror(errno);
        close(fd);
        return reply;
    }
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // the server may answer and close before reading everything
        }
        sent += static_cast<size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    std::string all;
    char buffer[8192];
    for (;;) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reply.failure = std::string("recv: ") + std::strerror(errno);
            break;
        }
        if (n == 0) {
            break;
        }
        all.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    auto endOfHead = all.find("\r\n\r\n");
    if (all.compare(0, 5, "HTTP/") != 0 || endOfHead == std::string::npos) {
        if (reply.failure.empty()) {
            reply.failure = "no HTTP response in the " + std::to_string(all.size()) +
                            " bytes received: " + all.substr(0, 200);
        }
        return reply;
    }
    reply.status = std::atoi(all.c_str() + all.find(' ') + 1);
    reply.head = all.substr(0, endOfHead);
    reply.body = all.substr(endOfHead + 4);
    return reply;
}

std::string soap11Envelope(const std::string& body) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + body +
           "</s:Body></s:Envelope>";
}

std::string post(const std::string& path, const std::string& contentType, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

namespace {

struct Server {
    ostrak_env_t* env = ostrak_env_create_all(ORVANE_FUZZ_LOG, OSTRAK_LOG_LEVEL_CRITICAL);
    ostrak_http_server_t* server = nullptr;
    unsigned port = 0;

    Server() {
        ostrak_http_server_options_t options;
        ostrak_http_server_options_init(&options);
        options.port = 0;
        options.threads = 2;
        options.max_request_bytes = 1 << 20;
        options.idle_timeout_seconds = 2;
        server = ostrak_http_server_create(env, ORVANE_FUZZ_REPOSITORY, &options);
        if (server == nullptr || ostrak_http_server_start(env, server) != OSTRAK_SUCCESS) {
            fail("the in-process server starts", "repository " ORVANE_FUZZ_REPOSITORY);
        }
        port = ostrak_http_server_get_port(env, server);
    }
    ~Server() {
        ostrak_http_server_free(env, server);
        ostrak_env_free(env);
    }
};

} // namespace

unsigned serverPort() {
    static Server server;
    return server.port;
}

void checkServerServes(const std::string& afterWhat) {
    static const std::string request =
        post("/ostrak/services/EchoService", "text/xml; charset=utf-8",
             soap11Envelope("<e:echo xmlns:e=\"urn:orvane:echo\"><e:text>still here</e:text>"
                            "</e:echo>"));
    HttpReply reply = exchange(serverPort(), request);
    if (reply.status != 200 || reply.body.find("still here") == std::string::npos) {
        fail("the server answers a valid request after each input",
             "after " + afterWhat + ": status " + std::to_string(reply.status) + " " +
                 reply.failure + "\n" + reply.body);
    }
}

} // namespace orvane_fuzz
