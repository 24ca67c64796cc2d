// ServiceBindingExtension: construction and destruction trace lines.
#include "orvane/sca/extension/ServiceBindingExtension.h"

#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {

// Does nothing beyond tracing when an extension is constructed, copied or destroyed; the class
// holds no data, so a copy has the same base state as a freshly constructed extension.
ServiceBindingExtension::ServiceBindingExtension() {
    TraceScope trace("ServiceBindingExtension::constructor");
}

ServiceBindingExtension::ServiceBindingExtension(const ServiceBindingExtension&) {
    TraceScope trace("ServiceBindingExtension::copy constructor");
}

ServiceBindingExtension::~ServiceBindingExtension() {
    TraceScope trace("ServiceBindingExtension::destructor");
}

} // namespace sca
} // namespace orvane
