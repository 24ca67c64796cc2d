// ServiceUnavailableException: a service that cannot be reached right now (not thrown by the
// runtime itself).
#ifndef OSOA_SCA_SERVICEUNAVAILABLEEXCEPTION_H
#define OSOA_SCA_SERVICEUNAVAILABLEEXCEPTION_H

#include "osoa/sca/ServiceRuntimeException.h"

namespace osoa {
namespace sca {

// Exception name "ServiceUnavailableException", severity Warning.
class ServiceUnavailableException : public ServiceRuntimeException {
public:
    explicit ServiceUnavailableException(const char* message);
    ServiceUnavailableException(const ServiceUnavailableException& other);
    ServiceUnavailableException& operator=(const ServiceUnavailableException& other);
    ~ServiceUnavailableException() override;
};

} // namespace sca
} // namespace osoa

#endif
