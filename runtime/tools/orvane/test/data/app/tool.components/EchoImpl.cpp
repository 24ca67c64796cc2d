// EchoImpl: the implementation of the test application's EchoComponent.
#include "EchoImpl.h"

#include "osoa/sca/sca.h"

#include <algorithm>
#include <cctype>

std::string EchoImpl::greet(const std::string& name) {
    return "Hello, " + name + "!";
}

bool EchoImpl::isPositive(int number) {
    return number > 0;
}

long EchoImpl::count(const std::string& text, char letter) {
    return static_cast<long>(std::count(text.begin(), text.end(), letter));
}

commonj::sdo::DataObjectPtr EchoImpl::shout(commonj::sdo::DataObjectPtr note) {
    commonj::sdo::DataObjectPtr loud = note->getDataFactory()->create(note->getType());
    std::string text = note->getString("text");
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    loud->setString("author", note->getString("author"));
    loud->setString("text", text);
    return loud;
}

void EchoImpl::fail(const std::string& reason) {
    throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                             osoa::sca::ServiceRuntimeException::Error,
                                             reason.c_str());
}

void EchoImpl::stamp(commonj::sdo::DataObjectPtr note) {
    if (note->getString("author") == "stamped") {
        throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                                 osoa::sca::ServiceRuntimeException::Error,
                                                 "the note came stamped");
    }
    note->setString("author", "stamped");
}
