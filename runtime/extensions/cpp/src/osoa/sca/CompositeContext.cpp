// CompositeContext: the handle that forwards to the context of the default component.
#include "osoa/sca/CompositeContext.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/cpp/CompositeContextImpl.h"
#include "orvane/sca/util/TraceScope.h"
#include "osoa/sca/ComponentContextException.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"

namespace osoa {
namespace sca {

namespace {

CompositeContext* newDefaultImpl() {
    // Asks the runtime for the default component on each call, so handles never share an object
    // that two destructors would delete.
    return new orvane::sca::cpp::CompositeContextImpl(
        orvane::sca::SCARuntime::getInstance()->getDefaultComponent());
}

CompositeContext& checked(CompositeContext* impl) {
    if (impl == nullptr) {
        throw ComponentContextException("No composite context");
    }
    return *impl;
}

} // namespace

CompositeContext CompositeContext::getCurrent() {
    orvane::sca::TraceScope trace("CompositeContext::getCurrent");
    return CompositeContext(newDefaultImpl());
}

CompositeContext::CompositeContext(CompositeContext* impl) : impl(impl) {}

// The source is ignored: even a copy of an empty handle gets a working impl on the default
// component.
CompositeContext::CompositeContext(const CompositeContext&) : impl(newDefaultImpl()) {}

CompositeContext& CompositeContext::operator=(const CompositeContext& other) {
    if (this != &other) {
        // Looking up the default component can throw, so the new object is built first and the old
        // one deleted only once it exists. A failed assignment leaves this handle unchanged.
        CompositeContext* copy = newDefaultImpl();
        delete impl;
        impl = copy;
    }
    return *this;
}

// Also runs for implementation objects, whose own impl is null.
CompositeContext::~CompositeContext() {
    delete impl;
}

void* CompositeContext::locateService(const std::string& serviceName) {
    return checked(impl).locateService(serviceName);
}

commonj::sdo::RefCountingPointer<commonj::sdo::DataFactory> CompositeContext::getDataFactory() {
    return checked(impl).getDataFactory();
}

} // namespace sca
} // namespace osoa
