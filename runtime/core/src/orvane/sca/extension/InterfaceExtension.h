// InterfaceExtension: the extension point for an interface element, registered by type key.
#ifndef ORVANE_SCA_EXTENSION_INTERFACEEXTENSION_H
#define ORVANE_SCA_EXTENSION_INTERFACEEXTENSION_H

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace orvane {
namespace sca {

namespace model {
class Composite;
class Interface;
} // namespace model

// Extension libraries derive from it and register an instance with the runtime from their
// entry point. The runtime never deletes a registered extension.
class InterfaceExtension {
public:
    InterfaceExtension();
    InterfaceExtension(const InterfaceExtension& other);
    virtual ~InterfaceExtension();

    // The extension's short name ("cpp", "python", ...).
    virtual const std::string& getExtensionName() = 0;
    // The type key it handles: the element type's namespace URI, "#" and the type name.
    virtual const std::string& getExtensionType() = 0;
    // Builds the interface of the interface element; null for an element the extension does not
    // handle. The interface belongs to the model.
    virtual model::Interface* getInterface(model::Composite* composite,
                                           commonj::sdo::DataObjectPtr interfaceElement) = 0;
};

} // namespace sca
} // namespace orvane

#endif
