// WSServiceBindingExtension: builds the web-service binding of a composite reference's service
// from its binding.ws element.
#include "orvane/sca/ws/WSServiceBindingExtension.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/ws/WSBindingElement.h"
#include "orvane/sca/ws/WSServiceBinding.h"

#include <exception>

namespace orvane {
namespace sca {
namespace ws {

WSServiceBindingExtension::WSServiceBindingExtension() = default;
WSServiceBindingExtension::~WSServiceBindingExtension() = default;

const std::string& WSServiceBindingExtension::getExtensionName() {
    static const std::string name = "ws";
    return name;
}

const std::string& WSServiceBindingExtension::getExtensionType() {
    return webServiceBindingKey();
}

model::ServiceBinding* WSServiceBindingExtension::getServiceBinding(
    model::Composite*, model::Service* service, commonj::sdo::DataObjectPtr binding) {
    TraceScope trace("WSServiceBindingExtension::getServiceBinding");
    WSBindingElement element;
    if (!element.read(binding)) {
        return nullptr;
    }
    return new WSServiceBinding(service, element.uri, element.endpoint, element.soapBinding,
                                element.timeout);
}

void WSServiceBindingExtension::initialize() {
    TraceScope trace("WSServiceBindingExtension::initialize");
    // The runtime never deletes registered extensions, and a later runtime registers the
    // same object again.
    static WSServiceBindingExtension extension;
    SCARuntime::getInstance()->registerServiceBindingExtension(&extension);
}

} // namespace ws
} // namespace sca
} // namespace orvane

extern "C" void orvane_sca_extension_initialize() {
    try {
        orvane::sca::ws::WSServiceBindingExtension::initialize();
    } catch (const orvane::sca::OrvaneRuntimeException& e) {
        orvane::sca::Logger::logArgs(0, "WSServiceBindingExtension::initialize failed: %s: %s",
                                     e.getEClassName(), e.getMessageText());
    } catch (const std::exception& e) {
        orvane::sca::Logger::logArgs(0, "WSServiceBindingExtension::initialize failed: %s",
                                     e.what());
    } catch (...) {
        orvane::sca::Logger::log(0, "WSServiceBindingExtension::initialize failed");
    }
}
