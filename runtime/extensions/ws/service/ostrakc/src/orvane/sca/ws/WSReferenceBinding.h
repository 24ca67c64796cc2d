// WSReferenceBinding: the web-service binding of a composite service's reference, with the
// WSDL service and port its endpoint names and the proxy that reaches the promoted service.
#ifndef ORVANE_SCA_WS_WSREFERENCEBINDING_H
#define ORVANE_SCA_WS_WSREFERENCEBINDING_H

#include "orvane/sca/model/ReferenceBinding.h"

#include <string>

namespace orvane {
namespace sca {
namespace ws {

// The endpoint reads "namespace#wsdl.endpoint(service/port)"; parts it does not have are
// empty (see the constructor).
class WSReferenceBinding : public model::ReferenceBinding {
public:
    // Splits the endpoint: without "#" the whole endpoint is the WSDL namespace; after "#"
    // only "wsdl.endpoint(" followed by an inner text of three characters or more up to the
    // first ")" gives a service name (up to the first "/") and a port name (after it).
    WSReferenceBinding(model::Reference* reference, const std::string& uri,
                       const std::string& endpoint, const std::string& soapBinding);
    WSReferenceBinding(const WSReferenceBinding&) = delete;
    WSReferenceBinding& operator=(const WSReferenceBinding&) = delete;
    // Deletes the proxy.
    ~WSReferenceBinding() override;

    // The type key ...#WebServiceBinding.
    std::string getType() const override;
    // The proxy made by the last configure (owned by the binding), or null before.
    ServiceProxy* getServiceProxy() override;
    // Stores the target and builds a WSServiceProxy against it, replacing (and deleting) the
    // previous proxy; the proxy's exceptions pass through and leave the binding as it was.
    void configure(model::ServiceBinding* target) override;

    std::string getEndpoint() const { return endpoint; }
    std::string getWSDLNamespaceURL() const { return wsdlNamespaceURL; }
    std::string getServiceName() const { return serviceName; }
    std::string getPortName() const { return portName; }
    std::string getSOAPBinding() const { return soapBinding; }
    // The wire target's binding given to configure (not owned), or null.
    model::ServiceBinding* getTargetBinding() const { return targetBinding; }

private:
    std::string endpoint;
    std::string wsdlNamespaceURL;
    std::string serviceName;
    std::string portName;
    std::string soapBinding;
    ServiceProxy* serviceProxy = nullptr;
    model::ServiceBinding* targetBinding = nullptr;
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
