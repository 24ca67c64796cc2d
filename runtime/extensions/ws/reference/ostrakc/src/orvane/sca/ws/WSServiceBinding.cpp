// WSServiceBinding: the web-service binding of a composite reference's service, through whose
// wrapper calls leave the process as SOAP requests.
#include "orvane/sca/ws/WSServiceBinding.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/ws/WSBindingElement.h"
#include "orvane/sca/ws/WSEndpoint.h"
#include "orvane/sca/ws/WSServiceWrapper.h"
#include "orvane/sca/ws/WSTimeout.h"

namespace orvane {
namespace sca {
namespace ws {

WSServiceBinding::WSServiceBinding(model::Service* service, const std::string& uri,
                                   const std::string& endpoint, const std::string& soapBinding,
                                   const std::string& timeout)
    : ServiceBinding(service, uri), endpoint(endpoint), soapBinding(soapBinding) {
    WSEndpoint parts(endpoint);
    wsdlNamespaceURL = parts.wsdlNamespace;
    serviceName = parts.serviceName;
    portName = parts.portName;
    if (!timeout.empty()) {
        timeoutSeconds = parseTimeoutSeconds(timeout);
        if (timeoutSeconds == 0) {
            throw SystemConfigurationException(
                ("Invalid timeout of binding.ws: \"" + timeout +
                 "\" (whole seconds from 1 to 86400)")
                    .c_str());
        }
    }
    serviceWrapper = new WSServiceWrapper(service);
}

WSServiceBinding::~WSServiceBinding() {
    delete serviceWrapper;
}

std::string WSServiceBinding::getType() const {
    return webServiceBindingKey();
}

ServiceWrapper* WSServiceBinding::getServiceWrapper() {
    return serviceWrapper;
}

} // namespace ws
} // namespace sca
} // namespace orvane
