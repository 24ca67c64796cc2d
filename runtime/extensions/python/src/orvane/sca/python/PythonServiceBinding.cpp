// PythonServiceBinding: the binding of a Python component's service, which holds its wrapper.
#include "orvane/sca/python/PythonServiceBinding.h"

#include "orvane/sca/python/PythonServiceWrapper.h"
#include "orvane/sca/python/PythonTypeKeys.h"

namespace orvane {
namespace sca {
namespace python {

PythonServiceBinding::PythonServiceBinding(model::Service* service)
    : ServiceBinding(service, ""), wrapper(new PythonServiceWrapper(service)) {}

PythonServiceBinding::~PythonServiceBinding() {
    delete wrapper;
}

std::string PythonServiceBinding::getType() const {
    return pythonImplementationBindingKey();
}

ServiceWrapper* PythonServiceBinding::getServiceWrapper() {
    return wrapper;
}

} // namespace python
} // namespace sca
} // namespace orvane
