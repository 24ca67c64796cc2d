// PythonExtension: registers the Python implementation and interface extensions with the runtime.
#include "orvane/sca/python/PythonExtension.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/python/Interpreter.h"
#include "orvane/sca/python/PythonImplementationExtension.h"
#include "orvane/sca/python/PythonInterfaceExtension.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include <exception>

namespace orvane {
namespace sca {
namespace python {

void PythonExtension::initialize() {
    TraceScope trace("PythonExtension::initialize");
    // The runtime never deletes registered extensions, and a later runtime registers the
    // same objects again.
    static PythonImplementationExtension implementationExtension;
    static PythonInterfaceExtension interfaceExtension;
    SCARuntime* runtime = SCARuntime::getInstance();
    runtime->registerImplementationExtension(&implementationExtension);
    runtime->registerInterfaceExtension(&interfaceExtension);
    runtime->addReleaseHandler([] { Interpreter::forgetComponentModules(); });
}

} // namespace python
} // namespace sca
} // namespace orvane

extern "C" void orvane_sca_extension_initialize() {
    try {
        orvane::sca::python::PythonExtension::initialize();
    } catch (const orvane::sca::OrvaneRuntimeException& e) {
        orvane::sca::Logger::logArgs(0, "PythonExtension::initialize failed: %s: %s",
                                     e.getEClassName(), e.getMessageText());
    } catch (const std::exception& e) {
        orvane::sca::Logger::logArgs(0, "PythonExtension::initialize failed: %s", e.what());
    } catch (...) {
        orvane::sca::Logger::log(0, "PythonExtension::initialize failed");
    }
}
