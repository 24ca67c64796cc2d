// CPPExtension: registers the C++ implementation and interface extensions with the runtime.
#include "orvane/sca/cpp/CPPExtension.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/cpp/CPPImplementationExtension.h"
#include "orvane/sca/cpp/CPPInterfaceExtension.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include <exception>

namespace orvane {
namespace sca {
namespace cpp {

void CPPExtension::initialize() {
    TraceScope trace("CPPExtension::initialize");
    // The runtime never deletes registered extensions, and a later runtime registers the
    // same objects again.
    static CPPImplementationExtension implementationExtension;
    static CPPInterfaceExtension interfaceExtension;
    SCARuntime* runtime = SCARuntime::getInstance();
    runtime->registerImplementationExtension(&implementationExtension);
    runtime->registerInterfaceExtension(&interfaceExtension);
}

} // namespace cpp
} // namespace sca
} // namespace orvane

extern "C" void orvane_sca_extension_initialize() {
    try {
        orvane::sca::cpp::CPPExtension::initialize();
    } catch (const orvane::sca::OrvaneRuntimeException& e) {
        orvane::sca::Logger::logArgs(0, "CPPExtension::initialize failed: %s: %s",
                                     e.getEClassName(), e.getMessageText());
    } catch (const std::exception& e) {
        orvane::sca::Logger::logArgs(0, "CPPExtension::initialize failed: %s", e.what());
    } catch (...) {
        orvane::sca::Logger::log(0, "CPPExtension::initialize failed");
    }
}
