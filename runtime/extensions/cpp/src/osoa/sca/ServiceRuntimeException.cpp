// ServiceRuntimeException: the root of the exceptions the SCA C++ client API throws.
#include "osoa/sca/ServiceRuntimeException.h"

namespace osoa {
namespace sca {

ServiceRuntimeException::ServiceRuntimeException(const char* name, severity_level severity,
                                                 const char* message)
    : OrvaneRuntimeException(name, severity, message) {}

ServiceRuntimeException::ServiceRuntimeException(const ServiceRuntimeException& other) = default;

ServiceRuntimeException&
ServiceRuntimeException::operator=(const ServiceRuntimeException& other) = default;

ServiceRuntimeException::~ServiceRuntimeException() = default;

} // namespace sca
} // namespace osoa
