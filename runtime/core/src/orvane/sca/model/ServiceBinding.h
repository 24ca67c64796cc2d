// ServiceBinding: the binding of a service, which produces the wrapper that performs its calls.
#ifndef ORVANE_SCA_MODEL_SERVICEBINDING_H
#define ORVANE_SCA_MODEL_SERVICEBINDING_H

#include "orvane/sca/model/Binding.h"

namespace orvane {
namespace sca {

class ServiceWrapper;

namespace model {

class Service;

class ServiceBinding : public Binding {
public:
    // The service is not owned.
    ServiceBinding(Service* service, const std::string& uri);
    ~ServiceBinding() override;

    // The object through which calls reach the bound service; the binding decides who owns it.
    virtual ServiceWrapper* getServiceWrapper() = 0;

    Service* getService() const { return service; }

private:
    Service* service;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
