// InterfaceExtension: construction and destruction trace lines.
#include "orvane/sca/extension/InterfaceExtension.h"

#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {

// Opens a TraceScope in each constructor and in the destructor; with no data members in the base,
// the copy constructor has nothing to take from its argument.
InterfaceExtension::InterfaceExtension() {
    TraceScope trace("InterfaceExtension::constructor");
}

InterfaceExtension::InterfaceExtension(const InterfaceExtension&) {
    TraceScope trace("InterfaceExtension::copy constructor");
}

InterfaceExtension::~InterfaceExtension() {
    TraceScope trace("InterfaceExtension::destructor");
}

} // namespace sca
} // namespace orvane
