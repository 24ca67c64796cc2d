// ServiceBindingExtension: the extension point for the binding element of a composite reference,
// registered by type key.
#ifndef ORVANE_SCA_EXTENSION_SERVICEBINDINGEXTENSION_H
#define ORVANE_SCA_EXTENSION_SERVICEBINDINGEXTENSION_H

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace orvane {
namespace sca {

namespace model {
class Composite;
class Service;
class ServiceBinding;
} // namespace model

// Extension libraries derive from it and register an instance with the runtime from their
// entry point. The runtime never deletes a registered extension.
class ServiceBindingExtension {
public:
    ServiceBindingExtension();
    ServiceBindingExtension(const ServiceBindingExtension& other);
    virtual ~ServiceBindingExtension();

    // The extension's short name ("cpp", "python", ...).
    virtual const std::string& getExtensionName() = 0;
    // The type key it handles: the element type's namespace URI, "#" and the type name.
    virtual const std::string& getExtensionType() = 0;
    // Builds the binding of the composite reference's service from the binding element; null for
    // an element the extension does not handle. The binding belongs to the model.
    virtual model::ServiceBinding* getServiceBinding(model::Composite* composite,
                                                     model::Service* service,
                                                     commonj::sdo::DataObjectPtr binding) = 0;
};

} // namespace sca
} // namespace orvane

#endif
