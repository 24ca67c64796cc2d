// Helpers of the engine tests: raw HTTP exchanges over loopback and SOAP envelope texts.
#pragma once

#include <string>

namespace ostrak_test {

struct RawReply {
    int status = 0; // 0 when no HTTP response arrived
    std::string head;
    std::string body;
};

// Sends bytes to 127.0.0.1:port and reads until the server closes the connection (or 10 s).
RawReply rawExchange(unsigned port, const std::string& bytes);

// A whole HTTP/1.1 request with Connection: close and a Content-Length.
std::string httpRequest(const std::string& method, const std::string& path,
                        const std::string& content_type, const std::string& body,
                        const std::string& extra_headers = "");

std::string soap11(const std::string& body_content, const std::string& header = "");
std::string soap12(const std::string& body_content, const std::string& header = "");

// A port on 127.0.0.1 where nothing listens.
unsigned closedPort();

} // namespace ostrak_test

#include <ostrak/ostrak_engine.h>

namespace ostrak_test {

// An engine environment for one test, freed at the end of the scope.
class Env {
public:
    Env();
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;
    const ostrak_env_t* get() const { return env_; }
    operator const ostrak_env_t*() const { return env_; }
    int errorNumber() const;
    std::string errorMessage() const;

private:
    ostrak_env_t* env_;
};

// An in-process server on a free loopback port serving the test repository.
class TestServer {
public:
    explicit TestServer(unsigned threads = 4);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    unsigned port() const { return port_; }
    std::string url(const std::string& path) const;
    void stop();

    static constexpr size_t kMaxRequestBytes = 256 * 1024;
    static constexpr unsigned kIdleTimeoutSeconds = 1;

private:
    ostrak_env_t* env_;
    ostrak_http_server_t* server_;
    unsigned port_ = 0;
};

// The server most tests share, started on first use and stopped at exit.
TestServer& sharedServer();

} // namespace ostrak_test
