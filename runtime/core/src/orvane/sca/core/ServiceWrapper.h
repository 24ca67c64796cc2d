// ServiceWrapper: the target side of a call, which performs an Operation on a service.
#ifndef ORVANE_SCA_CORE_SERVICEWRAPPER_H
#define ORVANE_SCA_CORE_SERVICEWRAPPER_H

namespace orvane {
namespace sca {

class Operation;
namespace model {
class Service;
}

// Each implementation and binding extension derives one. invoke reads the name and the
// parameters, calls the target and leaves the result in the return slot: through the pointer
// the caller preset, converted to its type, or by setting the slot to storage of its own.
// Failures are thrown as subclasses of OrvaneRuntimeException.
class ServiceWrapper {
public:
    // The service is not owned.
    explicit ServiceWrapper(model::Service* service);
    ServiceWrapper(const ServiceWrapper& other);
    ServiceWrapper& operator=(const ServiceWrapper& other);
    virtual ~ServiceWrapper();

    virtual void invoke(Operation& operation) = 0;

    model::Service* getService() const { return service; }

private:
    model::Service* service;
};

} // namespace sca
} // namespace orvane

#endif
