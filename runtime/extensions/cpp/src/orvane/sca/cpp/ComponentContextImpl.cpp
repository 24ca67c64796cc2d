// ComponentContextImpl: references, properties and data factory of one component.
#include "orvane/sca/cpp/ComponentContextImpl.h"

#include "orvane/sca/cpp/CPPServiceProxy.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/util/TraceScope.h"
#include "osoa/sca/ServiceNotFoundException.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"

namespace orvane {
namespace sca {
namespace cpp {

namespace {

// Answers a component's requests by looking up its reference by name and handing out the proxy its
// binding holds. getService and getServices both go through findReference and then wiredProxy,
// which turn a missing name and a missing proxy into separate exceptions. Properties and the data
// factory are fetched from the component and its composite on each call. Nothing is cached, so a
// reference that is wired again gives its new proxy on the next call.
model::Reference* findReference(model::Component* component, const std::string& name) {
    model::Reference* reference = component->findReference(name);
    if (reference == nullptr) {
        throw osoa::sca::ServiceNotFoundException(("Reference not defined: " + name).c_str());
    }
    return reference;
}

// A proxy exists only once the binding has been configured. The cast also turns away a proxy of
// another class, which is then reported as not wired too. The name serves only for the message.
CPPServiceProxy* wiredProxy(model::Reference* reference, const std::string& name) {
    model::ReferenceBinding* binding = reference->getBinding();
    auto* proxy =
        binding != nullptr ? dynamic_cast<CPPServiceProxy*>(binding->getServiceProxy()) : nullptr;
    if (proxy == nullptr) {
        throw osoa::sca::ServiceNotFoundException(("Reference " + name + " not wired").c_str());
    }
    return proxy;
}

} // namespace

// The component is borrowed, not owned, so it has to outlive this context.
ComponentContextImpl::ComponentContextImpl(model::Component* component)
    : ComponentContext(nullptr), component(component) {}

ComponentContextImpl::~ComponentContextImpl() = default;

void* ComponentContextImpl::getService(const std::string& referenceName) {
    TraceScope trace("ComponentContextImpl::getService");
    model::Reference* reference = findReference(component, referenceName);
    // Checked before the wiring, so a reference of multiplicity ZERO_MANY or ONE_MANY gets this
    // message even when it is not wired.
    const model::ReferenceType::Multiplicity multiplicity = reference->getType()->getMultiplicity();
    if (multiplicity == model::ReferenceType::ZERO_MANY ||
        multiplicity == model::ReferenceType::ONE_MANY) {
        throw osoa::sca::ServiceNotFoundException(
            ("getService() called for reference with multiplicity >1 :" + referenceName).c_str());
    }
    // The pointer belongs to the reference's binding. Configuring that binding again deletes the
    // proxy, so a pointer obtained earlier must not be used after that.
    return wiredProxy(reference, referenceName)->getProxy();
}

// Has no multiplicity check, so a single reference works here as well and gives a list of one. The
// list is a copy, but the proxies in it still belong to the binding.
std::list<void*> ComponentContextImpl::getServices(const std::string& referenceName) {
    TraceScope trace("ComponentContextImpl::getServices");
    return wiredProxy(findReference(component, referenceName), referenceName)->getProxies();
}

commonj::sdo::DataObjectPtr ComponentContextImpl::getProperties() {
    TraceScope trace("ComponentContextImpl::getProperties");
    return component->getProperties();
}

// The factory is the one of the composite that contains the component, so the component must be
// part of a composite.
commonj::sdo::RefCountingPointer<commonj::sdo::DataFactory> ComponentContextImpl::getDataFactory() {
    TraceScope trace("ComponentContextImpl::getDataFactory");
    return component->getComposite()->getDataFactory();
}

model::Component* ComponentContextImpl::getComponent() {
    return component;
}

} // namespace cpp
} // namespace sca
} // namespace orvane
