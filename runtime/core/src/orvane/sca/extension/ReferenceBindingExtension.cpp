// ReferenceBindingExtension: construction and destruction trace lines.
#include "orvane/sca/extension/ReferenceBindingExtension.h"

#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {

// Keeps a TraceScope open for the body of these two constructors and of the destructor; the copy
// constructor leaves its argument unnamed and unread, so its body carries nothing over.
ReferenceBindingExtension::ReferenceBindingExtension() {
    TraceScope trace("ReferenceBindingExtension::constructor");
}

ReferenceBindingExtension::ReferenceBindingExtension(const ReferenceBindingExtension&) {
    TraceScope trace("ReferenceBindingExtension::copy constructor");
}

ReferenceBindingExtension::~ReferenceBindingExtension() {
    TraceScope trace("ReferenceBindingExtension::destructor");
}

} // namespace sca
} // namespace orvane
