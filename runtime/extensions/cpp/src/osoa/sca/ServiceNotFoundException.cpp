// ServiceNotFoundException: a service, reference or generated factory that cannot be found.
#include "osoa/sca/ServiceNotFoundException.h"

namespace osoa {
namespace sca {

ServiceNotFoundException::ServiceNotFoundException(const char* message)
    : ServiceRuntimeException("ServiceNotFoundException", Error, message) {}

ServiceNotFoundException::ServiceNotFoundException(const ServiceNotFoundException& other) = default;

ServiceNotFoundException&
ServiceNotFoundException::operator=(const ServiceNotFoundException& other) = default;

ServiceNotFoundException::~ServiceNotFoundException() = default;

} // namespace sca
} // namespace osoa
