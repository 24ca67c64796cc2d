// CPPReferenceBinding: the binding of a C++ component's reference, which holds the proxy of its
// wire.
#include "orvane/sca/cpp/CPPReferenceBinding.h"

#include "orvane/sca/cpp/CPPServiceProxy.h"
#include "orvane/sca/cpp/CPPTypeKeys.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace cpp {

CPPReferenceBinding::CPPReferenceBinding(model::Reference* reference)
    : ReferenceBinding(reference, "") {}

CPPReferenceBinding::~CPPReferenceBinding() {
    delete proxy;
}

std::string CPPReferenceBinding::getType() const {
    return cppImplementationBindingKey();
}

ServiceProxy* CPPReferenceBinding::getServiceProxy() {
    return proxy;
}

void CPPReferenceBinding::configure(model::ServiceBinding* newTarget) {
    TraceScope trace("CPPReferenceBinding::configure");
    model::ServiceBinding* previousTarget = target;
    target = newTarget;
    CPPServiceProxy* newProxy = nullptr;
    try {
        newProxy = new CPPServiceProxy(getReference());
    } catch (...) {
        target = previousTarget;
        throw;
    }
    delete proxy;
    proxy = newProxy;
}

} // namespace cpp
} // namespace sca
} // namespace orvane
