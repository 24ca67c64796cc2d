// PythonExtension: registers the Python implementation and interface extensions with the runtime.
#ifndef ORVANE_SCA_PYTHON_PYTHONEXTENSION_H
#define ORVANE_SCA_PYTHON_PYTHONEXTENSION_H

namespace orvane {
namespace sca {
namespace python {

class PythonExtension {
public:
    // Registers one PythonImplementationExtension and one PythonInterfaceExtension with
    // SCARuntime::getInstance(), and a release handler that lets the next runtime import the
    // component modules afresh. The extension objects live as long as the process.
    static void initialize();
};

} // namespace python
} // namespace sca
} // namespace orvane

// The entry point the runtime calls after loading the library; reports a failure in the log
// instead of letting it cross into the caller.
extern "C" void orvane_sca_extension_initialize();

#endif
