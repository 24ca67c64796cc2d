// PythonTypeKeys: the type keys under which the Python extension registers and reports itself.
#include "orvane/sca/python/PythonTypeKeys.h"

#include "orvane/sca/model/ScaNamespace.h"

namespace orvane {
namespace sca {
namespace python {

const std::string& pythonImplementationKey() {
    static const std::string key = std::string(model::scaNamespace) + "#PythonImplementation";
    return key;
}

const std::string& pythonImplementationBindingKey() {
    static const std::string key =
        std::string(model::scaNamespace) + "#PythonImplementationBinding";
    return key;
}

const std::string& pythonExtensionName() {
    static const std::string name = "python";
    return name;
}

} // namespace python
} // namespace sca
} // namespace orvane
