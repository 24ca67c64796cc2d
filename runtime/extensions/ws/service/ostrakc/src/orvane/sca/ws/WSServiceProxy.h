// WSServiceProxy: calls the component service that a composite service promotes with the
// request wrapper of a document/literal wrapped SOAP body, and builds the response wrapper.
#ifndef ORVANE_SCA_WS_WSSERVICEPROXY_H
#define ORVANE_SCA_WS_WSSERVICEPROXY_H

#include "orvane/sca/core/ServiceProxy.h"

#include "commonj/sdo/RefCountingPointer.h"

namespace orvane {
namespace sca {
class Operation;
class ServiceWrapper;
namespace model {
class Reference;
class WSDLOperation;
} // namespace model
namespace ws {

// Request and response types live in the data factory of the composite that holds the
// composite service. Stateless between calls: invoke may run on several threads at once.
class WSServiceProxy : public ServiceProxy {
public:
    // Takes the target wrapper from the reference's WSReferenceBinding (its target binding;
    // none when the binding has no target) and makes sure the factory holds the SOAP 1.1 and
    // 1.2 "RootType" and "Body" types that let a SOAP Body element be read as a data object.
    explicit WSServiceProxy(model::Reference* reference);
    ~WSServiceProxy() override;

    // Calls the target with one parameter per property of the request and returns the
    // response object holding the result. Null when the operation is not document/literal
    // wrapped, a request property has a type that cannot travel, there is no target, or the
    // call or the response failed (each logged at level 0). Errors reading the request's
    // properties pass to the caller; nothing else leaves.
    commonj::sdo::DataObjectPtr invoke(const model::WSDLOperation& wsdlOperation,
                                       commonj::sdo::DataObjectPtr request);

    // Stores the operation's return value in every declared property of the response, or in
    // the open list "return" of an open response type with no declared properties. Throws
    // ServiceRuntimeException "Unsupported parameter type N" for a return type that cannot
    // be stored.
    void setOutputData(Operation& operation, commonj::sdo::DataObjectPtr response,
                       commonj::sdo::DataFactoryPtr factory);

private:
    ServiceWrapper* target = nullptr;
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
