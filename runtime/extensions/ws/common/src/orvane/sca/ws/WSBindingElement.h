// WSBindingElement: what a binding.ws element says, read once for both web-service bindings.
#ifndef ORVANE_SCA_WS_WSBINDINGELEMENT_H
#define ORVANE_SCA_WS_WSBINDINGELEMENT_H

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace orvane {
namespace sca {
namespace ws {

// The type key of binding.ws: the SCA namespace, "#" and "WebServiceBinding".
const std::string& webServiceBindingKey();

struct WSBindingElement {
    // True when element is a binding.ws element (its type is named "WebServiceBinding"); the
    // fields are then read, absent attributes as empty text.
    bool read(const commonj::sdo::DataObjectPtr& element);

    std::string uri;
    std::string endpoint;
    // The first soapbinding value, or empty.
    std::string soapBinding;
    // The timeout attribute's text (seconds), or empty.
    std::string timeout;
};

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
