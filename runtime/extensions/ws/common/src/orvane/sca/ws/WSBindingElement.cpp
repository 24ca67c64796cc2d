// WSBindingElement: what a binding.ws element says, read once for both web-service bindings.
#include "orvane/sca/ws/WSBindingElement.h"

#include "orvane/sca/model/ScaNamespace.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Type.h"

#include <cstring>

namespace orvane {
namespace sca {
namespace ws {

namespace {

// The attribute's text; empty when it is absent or the element's type does not declare it.
std::string stringAt(const commonj::sdo::DataObjectPtr& element, const char* name) {
    try {
        const char* value = element->getCString(name);
        return value != nullptr ? value : "";
    } catch (const commonj::sdo::SDOPropertyNotFoundException&) {
        return "";
    }
}

} // namespace

const std::string& webServiceBindingKey() {
    static const std::string key = std::string(model::scaNamespace) + "#WebServiceBinding";
    return key;
}

bool WSBindingElement::read(const commonj::sdo::DataObjectPtr& element) {
    if (!element || std::strcmp(element->getType().getName(), "WebServiceBinding") != 0) {
        return false;
    }
    uri = stringAt(element, "uri");
    endpoint = stringAt(element, "endpoint");
    timeout = stringAt(element, "timeout");
    soapBinding.clear();
    commonj::sdo::DataObjectList& soapBindings = element->getList("soapbinding");
    if (soapBindings.size() > 0) {
        const char* first = soapBindings.getCString(0);
        soapBinding = first != nullptr ? first : "";
    }
    return true;
}

} // namespace ws
} // namespace sca
} // namespace orvane
