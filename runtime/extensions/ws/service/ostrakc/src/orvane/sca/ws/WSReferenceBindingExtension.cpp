// WSReferenceBindingExtension: builds the web-service binding of a composite service from its
// binding.ws element.
#include "orvane/sca/ws/WSReferenceBindingExtension.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/ws/WSBindingElement.h"
#include "orvane/sca/ws/WSReferenceBinding.h"


#include <exception>

namespace orvane {
namespace sca {
namespace ws {

WSReferenceBindingExtension::WSReferenceBindingExtension() = default;
WSReferenceBindingExtension::~WSReferenceBindingExtension() = default;

const std::string& WSReferenceBindingExtension::getExtensionName() {
    static const std::string name = "ws";
    return name;
}

const std::string& WSReferenceBindingExtension::getExtensionType() {
    return webServiceBindingKey();
}

model::ReferenceBinding* WSReferenceBindingExtension::getReferenceBinding(
    model::Composite*, model::Reference* reference, commonj::sdo::DataObjectPtr binding) {
    TraceScope trace("WSReferenceBindingExtension::getReferenceBinding");
    WSBindingElement element;
    if (!element.read(binding)) {
        return nullptr;
    }
    return new WSReferenceBinding(reference, element.uri, element.endpoint, element.soapBinding);
}

void WSReferenceBindingExtension::initialize() {
    TraceScope trace("WSReferenceBindingExtension::initialize");
    // The runtime never deletes registered extensions, and a later runtime registers the
    // same object again.
    static WSReferenceBindingExtension extension;
    SCARuntime::getInstance()->registerReferenceBindingExtension(&extension);
}

} // namespace ws
} // namespace sca
} // namespace orvane

extern "C" void orvane_sca_extension_initialize() {
    try {
        orvane::sca::ws::WSReferenceBindingExtension::initialize();
    } catch (const orvane::sca::OrvaneRuntimeException& e) {
        orvane::sca::Logger::logArgs(0, "WSReferenceBindingExtension::initialize failed: %s: %s",
                                     e.getEClassName(), e.getMessageText());
    } catch (const std::exception& e) {
        orvane::sca::Logger::logArgs(0, "WSReferenceBindingExtension::initialize failed: %s",
                                     e.what());
    } catch (...) {
        orvane::sca::Logger::log(0, "WSReferenceBindingExtension::initialize failed");
    }
}
