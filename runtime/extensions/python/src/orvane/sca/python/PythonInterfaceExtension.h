// PythonInterfaceExtension: turns an interface.python element into a PythonInterface.
#ifndef ORVANE_SCA_PYTHON_PYTHONINTERFACEEXTENSION_H
#define ORVANE_SCA_PYTHON_PYTHONINTERFACEEXTENSION_H

#include "orvane/sca/extension/InterfaceExtension.h"

namespace orvane {
namespace sca {
namespace python {

class PythonInterfaceExtension : public InterfaceExtension {
public:
    PythonInterfaceExtension();
    ~PythonInterfaceExtension() override;

    // "python".
    const std::string& getExtensionName() override;
    // PythonInterface::typeQName.
    const std::string& getExtensionType() override;
    // A new PythonInterface from the element's "remotable" and "conversational" attributes
    // (an absent one reads as false); null when the element's type is not PythonInterface.
    // The model owns the result.
    model::Interface* getInterface(model::Composite* composite,
                                   commonj::sdo::DataObjectPtr interfaceElement) override;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
