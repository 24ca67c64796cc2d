// TextImpl: the implementation of the test's TextComponent.
#include "TextImpl.h"

#include "osoa/sca/sca.h"

#include <stdexcept>

std::string TextImpl::concat(std::string a, std::string b) {
    return a + b;
}

std::string TextImpl::fail(std::string why) {
    throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                             osoa::sca::ServiceRuntimeException::Error,
                                             why.c_str());
}

std::string TextImpl::crash(std::string why) {
    throw std::runtime_error(why);
}

std::string TextImpl::bell(std::string text) {
    return "\a" + text;
}
