// Fuzz target: the body of a SOAP 1.1 request to the Calculator sample's composite service, so
// that each input goes through the dispatcher, the composite-service library, the data-object
// conversion and the C++ component. Every request gets an HTTP answer, and the service still
// adds two numbers after it.
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

namespace {

orvane_fuzz::HttpReply call(const std::string& body) {
    return orvane_fuzz::exchange(
        orvane_fuzz::serverPort(),
        orvane_fuzz::post("/ostrak/services/CalculatorService", "text/xml; charset=utf-8",
                          orvane_fuzz::soap11Envelope(body)));
}

} // namespace

// The samples' root also holds a Python component, so the runtime starts the Python interpreter,
// which is never finalised while the runtime may call it: what it holds at exit is its own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpython3\n";
}

const char* const kAdd =
    "<c:add xmlns:c=\"http://sample/calculator\"><c:a>40</c:a><c:b>2</c:b></c:add>";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The composite-service library starts the runtime of the install tree it is staged in.
    setenv("ORVANE_SCACPP", ORVANE_FUZZ_INSTALL_ROOT, 1);
    // The first request starts the server and the runtime, which can take seconds on a busy
    // machine: it is made here, before the inputs are timed.
    for (int attempt = 0; attempt < 12 && call(kAdd).status != 200; ++attempt) {
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    orvane_fuzz::HttpReply answer = call(body);
    if (answer.status == 0) {
        orvane_fuzz::fail("every SOAP request gets an HTTP answer",
                          answer.failure + "\n" + orvane_fuzz::soap11Envelope(body));
    }
    orvane_fuzz::HttpReply reply = call(kAdd);
    if (reply.status != 200 || reply.body.find(">42<") == std::string::npos) {
        orvane_fuzz::fail("the Calculator service adds after each input",
                          "status " + std::to_string(reply.status) + " " + reply.failure + "\n" +
                              reply.body);
    }
    return 0;
}
