// WSEndpoint: the WSDL namespace, service and port that a binding.ws endpoint names.
#include "orvane/sca/ws/WSEndpoint.h"

namespace orvane {
namespace sca {
namespace ws {

namespace {
constexpr const char endpointMarker[] = "wsdl.endpoint(";
constexpr std::string::size_type endpointMarkerLength = sizeof(endpointMarker) - 1;
} // namespace

WSEndpoint::WSEndpoint(const std::string& endpoint) {
    const std::string::size_type hash = endpoint.find('#');
    if (hash == std::string::npos) {
        wsdlNamespace = endpoint;
        return;
    }
    wsdlNamespace = endpoint.substr(0, hash);
    const std::string::size_type open = hash + 1;
    if (endpoint.compare(open, endpointMarkerLength, endpointMarker) != 0) {
        return;
    }
    const std::string::size_type innerStart = open + endpointMarkerLength;
    const std::string::size_type close = endpoint.find(')', innerStart);
    if (close == std::string::npos || close - innerStart < 3) {
        return;
    }
    const std::string inner = endpoint.substr(innerStart, close - innerStart);
    const std::string::size_type slash = inner.find('/');
    if (slash == std::string::npos) {
        serviceName = inner;
    } else {
        serviceName = inner.substr(0, slash);
        portName = inner.substr(slash + 1);
    }
}

} // namespace ws
} // namespace sca
} // namespace orvane
