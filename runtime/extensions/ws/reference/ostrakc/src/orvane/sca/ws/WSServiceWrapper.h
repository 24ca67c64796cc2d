// WSServiceWrapper: receives the calls made on a composite reference with the web-service
// binding and sends each one as a SOAP request.
#ifndef ORVANE_SCA_WS_WSSERVICEWRAPPER_H
#define ORVANE_SCA_WS_WSSERVICEWRAPPER_H

#include "orvane/sca/core/ServiceWrapper.h"

namespace orvane {
namespace sca {
namespace ws {

class WSServiceWrapper : public ServiceWrapper {
public:
    // service is the composite reference's service; defines the SOAP body types in the data
    // factory of the composite that holds the composite reference.
    explicit WSServiceWrapper(model::Service* service);
    ~WSServiceWrapper() override;

    // Sends the operation with an OstrakClient of its own and leaves the response's value as
    // the operation's return value. Failures are runtime-family exceptions (see OstrakClient).
    void invoke(Operation& operation) override;
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
