// OstrakClient: carries one call of a composite reference to a remote SOAP service, document/
// literal wrapped, and stores the value of the response as the call's return value.
#ifndef ORVANE_SCA_WS_OSTRAKCLIENT_H
#define ORVANE_SCA_WS_OSTRAKCLIENT_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

namespace orvane {
namespace sca {
class Operation;
namespace model {
class Component;
class WSDLOperation;
} // namespace model
namespace ws {

class OstrakClient {
public:
    // compositeReference is the CompositeReference whose service carries the binding (not
    // owned).
    explicit OstrakClient(model::Component* compositeReference);
    virtual ~OstrakClient();
    OstrakClient(const OstrakClient&) = delete;
    OstrakClient& operator=(const OstrakClient&) = delete;

    // Works out the WSDL operation (the binding's WSDL service and port, else the reference's
    // WSDL interface, else the default one named after the composite reference), sends the
    // request to the binding's URI (else the operation's endpoint) in the SOAP version the
    // binding or the operation names, and stores the response's value in the operation.
    // Throws SystemConfigurationException for a missing WSDL, an RPC style operation,
    // OSTRAKC_HOME unset, or a call the engine could not carry (its message appended);
    // WSServiceInvocationException for a SOAP fault ("{namespace}local" code and reason) or a
    // parameter of a type that cannot be sent. Nothing is sent when the request cannot be
    // built. No call waits longer than the binding's timeout (see WSTimeout.h). The calls of
    // one thread through one binding share an engine client, and so its connection.
    virtual void invoke(Operation& operation);

    // The request wrapper element for the operation's parameters: declared properties by
    // index, or param1, param2, ... on an open type. The caller owns the node.
    dendrix_node_t* createPayload(const Operation& operation,
                                  const model::WSDLOperation& wsdlOperation,
                                  const ostrak_env_t* env);
    // Sets the operation's return value from the response wrapper element (the first element
    // of the Body); leaves it unset, after logging why, when the response has no value it can
    // store.
    void setReturn(dendrix_node_t* response, Operation& operation,
                   const model::WSDLOperation& wsdlOperation, const ostrak_env_t* env);

private:
    model::Component* compositeReference;
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
