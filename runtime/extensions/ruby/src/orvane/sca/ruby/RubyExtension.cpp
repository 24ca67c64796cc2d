// RubyExtension: registers the Ruby implementation extension with the runtime.
#include "orvane/sca/ruby/RubyExtension.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/ruby/RubyImplementationExtension.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include <exception>

namespace orvane {
namespace sca {
namespace ruby {

void RubyExtension::initialize() {
    TraceScope trace("RubyExtension::initialize");
    // The runtime never deletes registered extensions, and a later runtime registers the
    // same object again.
    static RubyImplementationExtension implementationExtension;
    SCARuntime::getInstance()->registerImplementationExtension(&implementationExtension);
}

} // namespace ruby
} // namespace sca
} // namespace orvane

extern "C" void orvane_sca_extension_initialize() {
    try {
        orvane::sca::ruby::RubyExtension::initialize();
    } catch (const orvane::sca::OrvaneRuntimeException& e) {
        orvane::sca::Logger::logArgs(0, "RubyExtension::initialize failed: %s: %s",
                                     e.getEClassName(), e.getMessageText());
    } catch (const std::exception& e) {
        orvane::sca::Logger::logArgs(0, "RubyExtension::initialize failed: %s", e.what());
    } catch (...) {
        orvane::sca::Logger::log(0, "RubyExtension::initialize failed");
    }
}
