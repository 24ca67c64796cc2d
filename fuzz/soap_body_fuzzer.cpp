// Fuzz target: a SOAP 1.1 request to the echo service of an in-process server whose body holds
// the input. Every request gets an HTTP answer, and the server still serves a valid request
// after it.
#include "FuzzSupport.h"

#include <cstdint>

// The server starts before the inputs are timed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orvane_fuzz::serverPort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::string envelope = orvane_fuzz::soap11Envelope(body);
    orvane_fuzz::HttpReply reply = orvane_fuzz::exchange(
        orvane_fuzz::serverPort(),
        orvane_fuzz::post("/ostrak/services/EchoService", "text/xml; charset=utf-8", envelope));
    if (reply.status == 0) {
        orvane_fuzz::fail("every SOAP request gets an HTTP answer", reply.failure + "\n" + envelope);
    }
    orvane_fuzz::checkServerServes("a SOAP request");
    return 0;
}
