// ImplementationExtension: the extension point for the implementation element of a component,
// registered by type key.
#ifndef ORVANE_SCA_EXTENSION_IMPLEMENTATIONEXTENSION_H
#define ORVANE_SCA_EXTENSION_IMPLEMENTATIONEXTENSION_H

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace orvane {
namespace sca {

namespace model {
class ComponentType;
class Composite;
} // namespace model

// Extension libraries derive from it and register an instance with the runtime from their
// entry point. The runtime never deletes a registered extension.
class ImplementationExtension {
public:
    ImplementationExtension();
    ImplementationExtension(const ImplementationExtension& other);
    virtual ~ImplementationExtension();

    // The extension's short name ("cpp", "python", ...).
    virtual const std::string& getExtensionName() = 0;
    // The type key it handles: the element type's namespace URI, "#" and the type name.
    virtual const std::string& getExtensionType() = 0;
    // Builds the component type of the implementation element; null for an element the extension
    // does not handle. The component type belongs to the model.
    virtual model::ComponentType* getImplementation(model::Composite* composite,
                                                    commonj::sdo::DataObjectPtr implementation) = 0;
};

} // namespace sca
} // namespace orvane

#endif
