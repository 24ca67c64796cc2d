// CPPServiceBinding: the binding of a C++ component's service, which holds its generated wrapper.
#ifndef ORVANE_SCA_CPP_CPPSERVICEBINDING_H
#define ORVANE_SCA_CPP_CPPSERVICEBINDING_H

#include "orvane/sca/model/ServiceBinding.h"

namespace orvane {
namespace sca {
namespace cpp {

class CPPServiceWrapper;

class CPPServiceBinding : public model::ServiceBinding {
public:
    // Loads the component library and creates the wrapper at once (CPPServiceWrapper::
    // getServiceWrapper, whose exceptions pass through).
    explicit CPPServiceBinding(model::Service* service);
    CPPServiceBinding(const CPPServiceBinding&) = delete;
    CPPServiceBinding& operator=(const CPPServiceBinding&) = delete;
    // Deletes the wrapper.
    ~CPPServiceBinding() override;

    // The type key ...#CPPImplementationBinding.
    std::string getType() const override;
    // The wrapper, owned by the binding.
    ServiceWrapper* getServiceWrapper() override;

private:
    CPPServiceWrapper* wrapper;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
