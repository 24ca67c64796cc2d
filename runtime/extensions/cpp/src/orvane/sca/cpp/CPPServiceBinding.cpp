// CPPServiceBinding: the binding of a C++ component's service, which holds its generated wrapper.
#include "orvane/sca/cpp/CPPServiceBinding.h"

#include "orvane/sca/cpp/CPPServiceWrapper.h"
#include "orvane/sca/cpp/CPPTypeKeys.h"

namespace orvane {
namespace sca {
namespace cpp {

CPPServiceBinding::CPPServiceBinding(model::Service* service)
    : ServiceBinding(service, ""), wrapper(CPPServiceWrapper::getServiceWrapper(service)) {}

CPPServiceBinding::~CPPServiceBinding() {
    CPPServiceWrapper::destroy(wrapper);
}

std::string CPPServiceBinding::getType() const {
    return cppImplementationBindingKey();
}

ServiceWrapper* CPPServiceBinding::getServiceWrapper() {
    return wrapper;
}

} // namespace cpp
} // namespace sca
} // namespace orvane
