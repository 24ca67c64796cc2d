// CompositeContextImpl: locating services of the default component's composite.
#include "orvane/sca/cpp/CompositeContextImpl.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/cpp/CPPServiceProxy.h"
#include "orvane/sca/cpp/CPPTypeKeys.h"
#include "orvane/sca/cpp/LocatedProxies.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/util/TraceScope.h"
#include "osoa/sca/ServiceNotFoundException.h"

#include "commonj/sdo/DataFactory.h"

namespace orvane {
namespace sca {
namespace cpp {

// Finds a service by name inside the composite that implements a component and returns a new C++
// proxy for it. The constructor only casts the component's type and accepts a failed cast;
// requireComposite reports that failure when a service or the data factory is asked for.
// locateService then checks the service and its binding before it builds the proxy.
CompositeContextImpl::CompositeContextImpl(model::Component* component)
    : CompositeContext(nullptr), composite(dynamic_cast<model::Composite*>(component->getType())),
      component(component) {}

CompositeContextImpl::~CompositeContextImpl() = default;

// Each use of the composite goes through here, because the member is null when the component's
// type is not a composite.
model::Composite* CompositeContextImpl::requireComposite() const {
    if (composite == nullptr) {
        throw osoa::sca::ServiceNotFoundException(
            ("Component " + component->getName() + " is not implemented by a composite").c_str());
    }
    return composite;
}

void* CompositeContextImpl::locateService(const std::string& serviceName) {
    TraceScope trace("CompositeContextImpl::locateService");
    model::Service* service = requireComposite()->findComponentService(serviceName);
    if (service == nullptr) {
        throw osoa::sca::ServiceNotFoundException(("Service not found: " + serviceName).c_str());
    }
    // The binding type is compared by key, the one CPPServiceBinding reports. A service without a
    // binding fails in the same way, so the proxy below is built only for a service that has a C++
    // binding.
    model::ServiceBinding* binding = service->getBinding();
    if (binding == nullptr || binding->getType() != cppImplementationBindingKey()) {
        throw osoa::sca::ServiceNotFoundException(
            ("Service " + serviceName + " is not implemented in C++: component " +
             service->getComponent()->getName() + " is not a C++ component")
                .c_str());
    }
    // Each call builds another proxy, also for a name located before. Ownership moves on to
    // LocatedProxies, so the proxy does not depend on the lifetime of this context.
    auto proxy = std::make_unique<CPPServiceProxy>(service);
    return LocatedProxies::keep(SCARuntime::getInstance(), std::move(proxy));
}

// Uses the factory of the composite that implements the component, whereas ComponentContextImpl
// uses that of the composite containing it.
commonj::sdo::RefCountingPointer<commonj::sdo::DataFactory> CompositeContextImpl::getDataFactory() {
    TraceScope trace("CompositeContextImpl::getDataFactory");
    return requireComposite()->getDataFactory();
}

} // namespace cpp
} // namespace sca
} // namespace orvane
