// PythonTypeKeys: the type keys under which the Python extension registers and reports itself.
#ifndef ORVANE_SCA_PYTHON_PYTHONTYPEKEYS_H
#define ORVANE_SCA_PYTHON_PYTHONTYPEKEYS_H

#include <string>

namespace orvane {
namespace sca {
namespace python {

// Each is the SCA namespace, "#" and a type name; the same object on every call. The
// interface key is PythonInterface::typeQName.
const std::string& pythonImplementationKey();        // ...#PythonImplementation
const std::string& pythonImplementationBindingKey(); // ...#PythonImplementationBinding
const std::string& pythonExtensionName();            // "python"

} // namespace python
} // namespace sca
} // namespace orvane

#endif
