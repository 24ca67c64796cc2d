// CPPReferenceBinding: the binding of a C++ component's reference, which holds the proxy of its
// wires.
#include "orvane/sca/cpp/CPPReferenceBinding.h"

#include "orvane/sca/cpp/CPPServiceProxy.h"
#include "orvane/sca/cpp/CPPTypeKeys.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/util/TraceScope.h"

#include <algorithm>

namespace orvane {
namespace sca {
namespace cpp {

namespace {

bool isManyValued(const model::Reference& reference) {
    const model::ReferenceType::Multiplicity multiplicity = reference.getType()->getMultiplicity();
    return multiplicity == model::ReferenceType::ZERO_MANY ||
           multiplicity == model::ReferenceType::ONE_MANY;
}

} // namespace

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
    const bool addsTarget = proxy != nullptr && isManyValued(*getReference());
    if (addsTarget &&
        std::find(targets.begin(), targets.end(), newTarget) != targets.end()) {
        return;
    }
    model::ServiceBinding* previousTarget = target;
    target = newTarget;
    try {
        if (addsTarget) {
            proxy->addTargetOf(getReference());
        } else {
            auto* newProxy = new CPPServiceProxy(getReference());
            delete proxy;
            proxy = newProxy;
            targets.clear();
        }
    } catch (...) {
        target = previousTarget;
        throw;
    }
    targets.push_back(newTarget);
}

} // namespace cpp
} // namespace sca
} // namespace orvane
