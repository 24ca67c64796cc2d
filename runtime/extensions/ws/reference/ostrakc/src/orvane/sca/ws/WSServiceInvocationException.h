// WSServiceInvocationException: a call through a composite reference with the web-service
// binding that the remote side refused (a SOAP fault) or that could not be carried.
#ifndef ORVANE_SCA_WS_WSSERVICEINVOCATIONEXCEPTION_H
#define ORVANE_SCA_WS_WSSERVICEINVOCATIONEXCEPTION_H

#include "orvane/sca/core/OrvaneRuntimeException.h"

namespace orvane {
namespace sca {
namespace ws {

// Class name "WSServiceInvocationException", severity Error.
class WSServiceInvocationException : public OrvaneRuntimeException {
public:
    explicit WSServiceInvocationException(const char* message);
    WSServiceInvocationException(const WSServiceInvocationException& other);
    WSServiceInvocationException& operator=(const WSServiceInvocationException& other);
    ~WSServiceInvocationException() override;
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
