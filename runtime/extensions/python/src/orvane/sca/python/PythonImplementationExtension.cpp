// PythonImplementationExtension: turns an implementation.python element into a
// PythonImplementation.
#include "orvane/sca/python/PythonImplementationExtension.h"

#include "orvane/sca/python/ElementAttributes.h"
#include "orvane/sca/python/PythonImplementation.h"
#include "orvane/sca/python/PythonTypeKeys.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace python {

PythonImplementationExtension::PythonImplementationExtension() = default;

PythonImplementationExtension::~PythonImplementationExtension() = default;

const std::string& PythonImplementationExtension::getExtensionName() {
    return pythonExtensionName();
}

const std::string& PythonImplementationExtension::getExtensionType() {
    return pythonImplementationKey();
}

model::ComponentType*
PythonImplementationExtension::getImplementation(model::Composite* composite,
                                                 commonj::sdo::DataObjectPtr implementation) {
    TraceScope trace("PythonImplementationExtension::getImplementation");
    if (!implementation || !hasTypeName(implementation, "PythonImplementation")) {
        return nullptr;
    }
    const std::string module = stringAttribute(implementation, "module");
    const std::string path = stringAttribute(implementation, "path");
    const std::string className = stringAttribute(implementation, "class");
    const std::string scope = stringAttribute(implementation, "scope");
    return new PythonImplementation(composite, module, path, className, scope);
}

} // namespace python
} // namespace sca
} // namespace orvane
