// WSServiceInvocationException: a call through a composite reference with the web-service
// binding that the remote side refused (a SOAP fault) or that could not be carried.
#include "orvane/sca/ws/WSServiceInvocationException.h"

namespace orvane {
namespace sca {
namespace ws {

WSServiceInvocationException::WSServiceInvocationException(const char* message)
    : OrvaneRuntimeException("WSServiceInvocationException", Error, message) {}

WSServiceInvocationException::WSServiceInvocationException(
    const WSServiceInvocationException& other) = default;

WSServiceInvocationException&
WSServiceInvocationException::operator=(const WSServiceInvocationException& other) = default;

WSServiceInvocationException::~WSServiceInvocationException() = default;

} // namespace ws
} // namespace sca
} // namespace orvane
