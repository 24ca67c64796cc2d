// CPPInterfaceExtension: turns an interface.cpp element into a CPPInterface.
#ifndef ORVANE_SCA_CPP_CPPINTERFACEEXTENSION_H
#define ORVANE_SCA_CPP_CPPINTERFACEEXTENSION_H

#include "orvane/sca/extension/InterfaceExtension.h"

namespace orvane {
namespace sca {
namespace cpp {

class CPPInterfaceExtension : public InterfaceExtension {
public:
    CPPInterfaceExtension();
    ~CPPInterfaceExtension() override;

    // "cpp".
    const std::string& getExtensionName() override;
    // ...#CPPInterface.
    const std::string& getExtensionType() override;
    // A new CPPInterface from the element's "header", "class" and "remotable" attributes (an
    // absent one reads as empty or false); null when the element's type is not CPPInterface.
    // The model owns the result.
    model::Interface* getInterface(model::Composite* composite,
                                   commonj::sdo::DataObjectPtr interfaceElement) override;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
