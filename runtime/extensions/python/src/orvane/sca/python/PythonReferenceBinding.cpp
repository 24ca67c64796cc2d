// PythonReferenceBinding: the binding of a Python component's reference, which holds the proxy
// of its wire.
#include "orvane/sca/python/PythonReferenceBinding.h"

#include "orvane/sca/python/PythonServiceProxy.h"
#include "orvane/sca/python/PythonTypeKeys.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace python {

PythonReferenceBinding::PythonReferenceBinding(model::Reference* reference)
    : ReferenceBinding(reference, "") {}

PythonReferenceBinding::~PythonReferenceBinding() {
    delete proxy;
}

std::string PythonReferenceBinding::getType() const {
    return pythonImplementationBindingKey();
}

ServiceProxy* PythonReferenceBinding::getServiceProxy() {
    return proxy;
}

void PythonReferenceBinding::configure(model::ServiceBinding* newTarget) {
    TraceScope trace("PythonReferenceBinding::configure");
    target = newTarget;
    PythonServiceProxy* newProxy = new PythonServiceProxy(getReference());
    delete proxy;
    proxy = newProxy;
}

} // namespace python
} // namespace sca
} // namespace orvane
