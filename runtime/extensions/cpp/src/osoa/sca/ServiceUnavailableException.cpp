// ServiceUnavailableException: a service that cannot be reached right now (not thrown by the
// runtime itself).
#include "osoa/sca/ServiceUnavailableException.h"

namespace osoa {
namespace sca {

ServiceUnavailableException::ServiceUnavailableException(const char* message)
    : ServiceRuntimeException("ServiceUnavailableException", Warning, message) {}

ServiceUnavailableException::ServiceUnavailableException(const ServiceUnavailableException& other) =
    default;

ServiceUnavailableException&
ServiceUnavailableException::operator=(const ServiceUnavailableException& other) = default;

ServiceUnavailableException::~ServiceUnavailableException() = default;

} // namespace sca
} // namespace osoa
