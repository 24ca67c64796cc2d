// PythonServiceProxy: hands the Operations of Python callers to the target service's wrapper.
#include "orvane/sca/python/PythonServiceProxy.h"

#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/python/PythonReferenceBinding.h"
#include "orvane/sca/python/PythonServiceNotFoundException.h"
#include "orvane/sca/util/TraceScope.h"

#include <string>

namespace orvane {
namespace sca {
namespace python {

namespace {

ServiceWrapper* wrapperOf(model::ServiceBinding* binding) {
    return binding != nullptr ? binding->getServiceWrapper() : nullptr;
}

model::ServiceBinding* targetOf(model::Reference* reference) {
    auto* binding = dynamic_cast<PythonReferenceBinding*>(reference->getBinding());
    return binding != nullptr ? binding->getTargetBinding() : nullptr;
}

} // namespace

PythonServiceProxy::PythonServiceProxy(model::Reference* reference)
    : ServiceProxy(reference), target(wrapperOf(targetOf(reference))), service(nullptr) {
    if (model::ServiceBinding* binding = targetOf(reference)) {
        service = binding->getService();
    }
}

PythonServiceProxy::PythonServiceProxy(model::Service* service)
    : ServiceProxy(nullptr), target(wrapperOf(service->getBinding())), service(service) {}

PythonServiceProxy::~PythonServiceProxy() = default;

void PythonServiceProxy::invokeService(Operation& operation) {
    TraceScope trace("PythonServiceProxy::invokeService");
    if (target == nullptr) {
        std::string name = service != nullptr ? service->getComponent()->getName() + "/" +
                                                    service->getType()->getName()
                                              : getReference()->getType()->getName();
        throw PythonServiceNotFoundException(
            ("Service " + name + " has no binding to call").c_str());
    }
    target->invoke(operation);
}

} // namespace python
} // namespace sca
} // namespace orvane
