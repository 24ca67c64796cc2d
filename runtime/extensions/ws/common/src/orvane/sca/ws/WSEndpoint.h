// WSEndpoint: the WSDL namespace, service and port that a binding.ws endpoint names.
#ifndef ORVANE_SCA_WS_WSENDPOINT_H
#define ORVANE_SCA_WS_WSENDPOINT_H

#include <string>

namespace orvane {
namespace sca {
namespace ws {

// The endpoint reads "namespace#wsdl.endpoint(service/port)". Without "#" the whole endpoint
// is the WSDL namespace; after "#" only "wsdl.endpoint(" followed by an inner text of three
// characters or more up to the first ")" gives a service name (up to the first "/") and a
// port name (after it). Parts the endpoint does not have are empty.
struct WSEndpoint {
    explicit WSEndpoint(const std::string& endpoint);

    std::string wsdlNamespace;
    std::string serviceName;
    std::string portName;
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
