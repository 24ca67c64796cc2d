// ImplementationExtension: construction and destruction trace lines.
#include "orvane/sca/extension/ImplementationExtension.h"

#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {

// Opens a TraceScope while an extension is constructed, copied or destroyed; the copy constructor
// can ignore its argument because this base has no data members, so state belongs to subclasses.
ImplementationExtension::ImplementationExtension() {
    TraceScope trace("ImplementationExtension::constructor");
}

ImplementationExtension::ImplementationExtension(const ImplementationExtension&) {
    TraceScope trace("ImplementationExtension::copy constructor");
}

ImplementationExtension::~ImplementationExtension() {
    TraceScope trace("ImplementationExtension::destructor");
}

} // namespace sca
} // namespace orvane
