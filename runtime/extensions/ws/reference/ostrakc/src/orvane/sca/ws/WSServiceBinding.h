// WSServiceBinding: the web-service binding of a composite reference's service, through whose
// wrapper calls leave the process as SOAP requests.
#ifndef ORVANE_SCA_WS_WSSERVICEBINDING_H
#define ORVANE_SCA_WS_WSSERVICEBINDING_H

#include "orvane/sca/model/ServiceBinding.h"

#include <string>

namespace orvane {
namespace sca {
namespace ws {

class WSServiceBinding : public model::ServiceBinding {
public:
    // The endpoint names the WSDL namespace, service and port ("ns#wsdl.endpoint(service/port)",
    // see WSEndpoint). timeout is the binding's timeout attribute: empty, or whole seconds
    // from 1 to 86400 (else SystemConfigurationException "Invalid timeout of binding.ws: ...").
    // Creates the WSServiceWrapper, which defines the SOAP body types in the composite's
    // data factory.
    WSServiceBinding(model::Service* service, const std::string& uri, const std::string& endpoint,
                     const std::string& soapBinding, const std::string& timeout = "");
    WSServiceBinding(const WSServiceBinding&) = delete;
    WSServiceBinding& operator=(const WSServiceBinding&) = delete;
    // Deletes the wrapper.
    ~WSServiceBinding() override;

    // The type key ...#WebServiceBinding.
    std::string getType() const override;
    // The same wrapper on every call (owned by the binding).
    ServiceWrapper* getServiceWrapper() override;

    std::string getEndpoint() const { return endpoint; }
    std::string getWSDLNamespaceURL() const { return wsdlNamespaceURL; }
    std::string getServiceName() const { return serviceName; }
    std::string getPortName() const { return portName; }
    std::string getSOAPBinding() const { return soapBinding; }
    // The timeout attribute in seconds, 0 when the binding names none.
    long getTimeoutSeconds() const { return timeoutSeconds; }

private:
    std::string endpoint;
    std::string wsdlNamespaceURL;
    std::string serviceName;
    std::string portName;
    std::string soapBinding;
    long timeoutSeconds = 0;
    ServiceWrapper* serviceWrapper = nullptr;
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
