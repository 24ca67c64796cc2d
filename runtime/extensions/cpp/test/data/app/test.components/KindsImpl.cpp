// KindsImpl: the implementation of Kinds.
#include "KindsImpl.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Component.h"
#include "osoa/sca/sca.h"

#include <cctype>

const char* KindsImpl::echoCString(const char* text) {
    // Points into the instance, which a stateless component deletes after the call.
    lastText = text != nullptr ? text : "(null)";
    return lastText.c_str();
}

const char* KindsImpl::upperCString(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    lastText = text;
    for (char& c : lastText) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return lastText.c_str();
}

void KindsImpl::fail(const char* message) {
    throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                             osoa::sca::ServiceRuntimeException::Error, message);
}

std::string KindsImpl::currentComponent() const {
    return orvane::sca::SCARuntime::getInstance()->getCurrentComponent()->getName();
}
