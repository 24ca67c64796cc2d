// DeskImpl: the implementation of Desk.
#include "DeskImpl.h"

#include "osoa/sca/sca.h"

#include <cstring>

double DeskImpl::scale(double value, int factor) {
    return value * factor;
}

std::string DeskImpl::greet(const std::string& name, bool formal) {
    return (formal ? "Good day, " : "Hi, ") + name;
}

bool DeskImpl::isShort(const char* text, unsigned short limit) {
    return std::strlen(text) < limit;
}

float DeskImpl::half(float value, short) {
    return value / 2;
}

unsigned char DeskImpl::next(unsigned char value) {
    return static_cast<unsigned char>(value + 1);
}

commonj::sdo::DataObjectPtr DeskImpl::echoNote(commonj::sdo::DataObjectPtr note) {
    return note;
}

int DeskImpl::fail(int code) {
    throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                             osoa::sca::ServiceRuntimeException::Error,
                                             ("failed with " + std::to_string(code)).c_str());
}

void DeskImpl::reset() {}
