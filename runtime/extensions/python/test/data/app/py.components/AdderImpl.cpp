// AdderImpl: the C++ adder.
#include "AdderImpl.h"

#include "osoa/sca/sca.h"

#include <string>

double AdderImpl::add(double a, double b) {
    return a + b;
}

std::string AdderImpl::shout(const std::string& text) {
    return text + "!";
}

long AdderImpl::fail(const char* message) {
    const bool latin1 = std::string(message) == "not UTF-8";
    throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                             osoa::sca::ServiceRuntimeException::Error,
                                             latin1 ? "caf\xe9" : message);
}
