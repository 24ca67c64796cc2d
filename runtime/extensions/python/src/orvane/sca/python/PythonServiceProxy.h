// PythonServiceProxy: hands the Operations of Python callers to the target service's wrapper.
#ifndef ORVANE_SCA_PYTHON_PYTHONSERVICEPROXY_H
#define ORVANE_SCA_PYTHON_PYTHONSERVICEPROXY_H

#include "orvane/sca/core/ServiceProxy.h"

namespace orvane {
namespace sca {

class Operation;
class ServiceWrapper;

namespace model {
class Reference;
class Service;
} // namespace model

namespace python {

class PythonServiceProxy : public ServiceProxy {
public:
    // The proxy of a reference: its target is the wrapper of the service binding that the
    // reference's PythonReferenceBinding was configured with (none when it has none).
    explicit PythonServiceProxy(model::Reference* reference);
    // The proxy of a located service: its target is the wrapper of the service's own binding
    // (none when it has none).
    explicit PythonServiceProxy(model::Service* service);
    ~PythonServiceProxy() override;

    // Calls invoke(operation) on the target; its exceptions pass through. Without a target,
    // throws PythonServiceNotFoundException "Service <name> has no binding to call".
    virtual void invokeService(Operation& operation);

    ServiceWrapper* getTarget() const { return target; }

private:
    ServiceWrapper* target;
    model::Service* service;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
