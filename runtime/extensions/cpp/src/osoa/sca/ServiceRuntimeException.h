// ServiceRuntimeException: the root of the exceptions the SCA C++ client API throws.
#ifndef OSOA_SCA_SERVICERUNTIMEEXCEPTION_H
#define OSOA_SCA_SERVICERUNTIMEEXCEPTION_H

#include "orvane/sca/core/OrvaneRuntimeException.h"

namespace osoa {
namespace sca {

class ServiceRuntimeException : public orvane::sca::OrvaneRuntimeException {
public:
    explicit ServiceRuntimeException(const char* name = "ServiceRuntimeException",
                                     severity_level severity = Severe, const char* message = "");
    ServiceRuntimeException(const ServiceRuntimeException& other);
    ServiceRuntimeException& operator=(const ServiceRuntimeException& other);
    ~ServiceRuntimeException() override;
};

} // namespace sca
} // namespace osoa

#endif
