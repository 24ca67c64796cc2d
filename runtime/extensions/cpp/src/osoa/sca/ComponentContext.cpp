// ComponentContext: the handle that forwards to the context of the current component.
#include "osoa/sca/ComponentContext.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/cpp/ComponentContextImpl.h"
#include "orvane/sca/util/TraceScope.h"
#include "osoa/sca/ComponentContextException.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"

namespace osoa {
namespace sca {

namespace {

// A context made with a null impl is an implementation object itself.
orvane::sca::cpp::ComponentContextImpl* copyImpl(const ComponentContext& other,
                                                 ComponentContext* impl) {
    // A handle is copied through its impl; an object with a null impl is tried itself. An empty
    // handle is no ComponentContextImpl, so the dynamic_cast gives null and the copy is empty too.
    auto* source = dynamic_cast<orvane::sca::cpp::ComponentContextImpl*>(
        impl != nullptr ? impl : const_cast<ComponentContext*>(&other));
    // The copy shares the component but not the object, since each handle deletes its own impl in
    // the destructor.
    return source != nullptr ? new orvane::sca::cpp::ComponentContextImpl(source->getComponent())
                             : nullptr;
}

// Turns a call on an empty handle into an exception instead of a null dereference.
ComponentContext& checked(ComponentContext* impl) {
    if (impl == nullptr) {
        throw ComponentContextException("No component context");
    }
    return *impl;
}

} // namespace

ComponentContext ComponentContext::getCurrent() {
    orvane::sca::TraceScope trace("ComponentContext::getCurrent");
    orvane::sca::model::Component* component =
        orvane::sca::SCARuntime::getInstance()->getCurrentComponent();
    if (component == nullptr) {
        throw ComponentContextException("No current component");
    }
    // The new object passes straight to the handle, whose destructor deletes it.
    return ComponentContext(new orvane::sca::cpp::ComponentContextImpl(component));
}

ComponentContext::ComponentContext(ComponentContext* impl) : impl(impl) {}

ComponentContext::ComponentContext(const ComponentContext& other)
    : impl(copyImpl(other, other.impl)) {}

ComponentContext& ComponentContext::operator=(const ComponentContext& other) {
    if (this != &other) {
        // The copy is made before the old impl is deleted: if making it throws, this handle still
        // holds a valid impl.
        ComponentContext* copy = copyImpl(other, other.impl);
        delete impl;
        impl = copy;
    }
    return *this;
}

ComponentContext::~ComponentContext() {
    // The destructor is virtual, so deleting through the base pointer destroys the implementation
    // object; a null impl is a no-op.
    delete impl;
}

void* ComponentContext::getService(const std::string& referenceName) {
    return checked(impl).getService(referenceName);
}

std::list<void*> ComponentContext::getServices(const std::string& referenceName) {
    return checked(impl).getServices(referenceName);
}

commonj::sdo::DataObjectPtr ComponentContext::getProperties() {
    return checked(impl).getProperties();
}

commonj::sdo::RefCountingPointer<commonj::sdo::DataFactory> ComponentContext::getDataFactory() {
    return checked(impl).getDataFactory();
}

} // namespace sca
} // namespace osoa
