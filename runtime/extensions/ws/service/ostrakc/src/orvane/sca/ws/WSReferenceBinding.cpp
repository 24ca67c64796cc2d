// WSReferenceBinding: the web-service binding of a composite service's reference, with the
// WSDL service and port its endpoint names and the proxy that reaches the promoted service.
#include "orvane/sca/ws/WSReferenceBinding.h"

#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/ws/WSReferenceBindingExtension.h"
#include "orvane/sca/ws/WSServiceProxy.h"

namespace orvane {
namespace sca {
namespace ws {

namespace {
constexpr const char endpointMarker[] = "wsdl.endpoint(";
constexpr std::string::size_type endpointMarkerLength = sizeof(endpointMarker) - 1;
} // namespace

WSReferenceBinding::WSReferenceBinding(model::Reference* reference, const std::string& uri,
                                       const std::string& endpoint,
                                       const std::string& soapBinding)
    : ReferenceBinding(reference, uri), endpoint(endpoint), soapBinding(soapBinding) {
    const std::string::size_type hash = endpoint.find('#');
    if (hash == std::string::npos) {
        wsdlNamespaceURL = endpoint;
        return;
    }
    wsdlNamespaceURL = endpoint.substr(0, hash);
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

WSReferenceBinding::~WSReferenceBinding() {
    delete serviceProxy;
}

std::string WSReferenceBinding::getType() const {
    return webServiceBindingKey();
}

ServiceProxy* WSReferenceBinding::getServiceProxy() {
    return serviceProxy;
}

void WSReferenceBinding::configure(model::ServiceBinding* target) {
    TraceScope trace("WSReferenceBinding::configure");
    model::ServiceBinding* previousTarget = targetBinding;
    targetBinding = target;
    ServiceProxy* proxy = nullptr;
    try {
        proxy = new WSServiceProxy(getReference());
    } catch (...) {
        targetBinding = previousTarget;
        throw;
    }
    delete serviceProxy;
    serviceProxy = proxy;
}

} // namespace ws
} // namespace sca
} // namespace orvane
