// ServiceNotFoundException: a service, reference or generated factory that cannot be found.
#ifndef OSOA_SCA_SERVICENOTFOUNDEXCEPTION_H
#define OSOA_SCA_SERVICENOTFOUNDEXCEPTION_H

#include "osoa/sca/ServiceRuntimeException.h"

namespace osoa {
namespace sca {

// Exception name "ServiceNotFoundException", severity Error.
class ServiceNotFoundException : public ServiceRuntimeException {
public:
    explicit ServiceNotFoundException(const char* message);
    ServiceNotFoundException(const ServiceNotFoundException& other);
    ServiceNotFoundException& operator=(const ServiceNotFoundException& other);
    ~ServiceNotFoundException() override;
};

} // namespace sca
} // namespace osoa

#endif
