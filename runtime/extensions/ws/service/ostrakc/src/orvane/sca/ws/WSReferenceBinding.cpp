// WSReferenceBinding: the web-service binding of a composite service's reference, with the
// WSDL service and port its endpoint names and the proxy that reaches the promoted service.
#include "orvane/sca/ws/WSReferenceBinding.h"

#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/ws/WSEndpoint.h"
#include "orvane/sca/ws/WSReferenceBindingExtension.h"
#include "orvane/sca/ws/WSServiceProxy.h"

namespace orvane {
namespace sca {
namespace ws {


WSReferenceBinding::WSReferenceBinding(model::Reference* reference, const std::string& uri,
                                       const std::string& endpoint,
                                       const std::string& soapBinding)
    : ReferenceBinding(reference, uri), endpoint(endpoint), soapBinding(soapBinding) {
    WSEndpoint parts(endpoint);
    wsdlNamespaceURL = parts.wsdlNamespace;
    serviceName = parts.serviceName;
    portName = parts.portName;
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
