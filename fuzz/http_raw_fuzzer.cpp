// Fuzz target: raw bytes on a connection to an in-process server. The server may answer or
// close, but it never stops serving: a valid request is answered after each input.
#include "FuzzSupport.h"

#include <cstdint>

// The server starts before the inputs are timed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orvane_fuzz::serverPort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvane_fuzz::exchange(orvane_fuzz::serverPort(),
                          std::string(reinterpret_cast<const char*>(data), size));
    orvane_fuzz::checkServerServes("raw bytes");
    return 0;
}
