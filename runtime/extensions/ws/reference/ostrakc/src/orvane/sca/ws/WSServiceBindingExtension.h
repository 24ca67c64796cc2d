// WSServiceBindingExtension: builds the web-service binding of a composite reference's service
// from its binding.ws element.
#ifndef ORVANE_SCA_WS_WSSERVICEBINDINGEXTENSION_H
#define ORVANE_SCA_WS_WSSERVICEBINDINGEXTENSION_H

#include "orvane/sca/extension/ServiceBindingExtension.h"

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace orvane {
namespace sca {
namespace ws {

class WSServiceBindingExtension : public ServiceBindingExtension {
public:
    WSServiceBindingExtension();
    ~WSServiceBindingExtension() override;

    // "ws".
    const std::string& getExtensionName() override;
    // The SCA namespace, "#" and "WebServiceBinding".
    const std::string& getExtensionType() override;
    // A new WSServiceBinding for a binding.ws element (the composite is not used); null for an
    // element of another type. Data-object errors and a refused timeout pass to the loader.
    model::ServiceBinding* getServiceBinding(model::Composite* composite, model::Service* service,
                                             commonj::sdo::DataObjectPtr binding) override;

    // Registers the process's one extension with the runtime.
    static void initialize();
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
