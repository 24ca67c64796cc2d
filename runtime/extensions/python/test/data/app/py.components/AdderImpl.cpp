// AdderImpl: the C++ adder.
#include "AdderImpl.h"

#include "osoa/sca/sca.h"

double AdderImpl::add(double a, double b) {
    return a + b;
}

std::string AdderImpl::shout(const std::string& text) {
    return text + "!";
}

long AdderImpl::fail(const char* message) {
    throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                             osoa::sca::ServiceRuntimeException::Error, message);
}
