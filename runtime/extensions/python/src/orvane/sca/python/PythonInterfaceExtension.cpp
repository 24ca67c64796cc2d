// PythonInterfaceExtension: turns an interface.python element into a PythonInterface.
#include "orvane/sca/python/PythonInterfaceExtension.h"

#include "orvane/sca/python/ElementAttributes.h"
#include "orvane/sca/python/PythonInterface.h"
#include "orvane/sca/python/PythonTypeKeys.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace python {

PythonInterfaceExtension::PythonInterfaceExtension() = default;

PythonInterfaceExtension::~PythonInterfaceExtension() = default;

const std::string& PythonInterfaceExtension::getExtensionName() {
    return pythonExtensionName();
}

const std::string& PythonInterfaceExtension::getExtensionType() {
    return PythonInterface::typeQName;
}

model::Interface*
PythonInterfaceExtension::getInterface(model::Composite*,
                                       commonj::sdo::DataObjectPtr interfaceElement) {
    TraceScope trace("PythonInterfaceExtension::getInterface");
    if (!interfaceElement || !hasTypeName(interfaceElement, "PythonInterface")) {
        return nullptr;
    }
    const bool remotable = booleanAttribute(interfaceElement, "remotable");
    const bool conversational = booleanAttribute(interfaceElement, "conversational");
    return new PythonInterface(remotable, conversational);
}

} // namespace python
} // namespace sca
} // namespace orvane
