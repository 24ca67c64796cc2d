// Shared pieces of the fuzz targets: reporting a broken property, and a loopback HTTP client
// for the targets that talk to an in-process SOAP server.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvane_fuzz {

// A property the target checks does not hold: print what and why, then abort so that
// libFuzzer keeps the input as a crash file.
[[noreturn]] inline void fail(const char* property, const std::string& detail) {
    std::fprintf(stderr, "\n*** fuzz property broken: %s\n%s\n", property, detail.c_str());
    std::abort();
}

struct HttpReply {
    int status = 0; // 0: no HTTP response arrived, and `failure` says why
    std::string failure;
    std::string head;
    std::string body;
};

// Sends bytes to 127.0.0.1:port, half-closes, and reads until the server closes (5 s at most).
HttpReply exchange(unsigned port, const std::string& bytes);

// A SOAP 1.1 envelope whose Body holds body.
std::string soap11Envelope(const std::string& body);

// A POST with Content-Length and Connection: close.
std::string post(const std::string& path, const std::string& contentType, const std::string& body);

// An in-process SOAP server on a free loopback port serving the engine's ready repository
// (the echo service), started on first use and kept for the whole run.
unsigned serverPort();

// Asks the echo service for a fixed answer; aborts when the server does not give it.
void checkServerServes(const std::string& afterWhat);

} // namespace orvane_fuzz
