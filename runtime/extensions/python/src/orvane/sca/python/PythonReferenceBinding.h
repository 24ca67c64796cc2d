// PythonReferenceBinding: the binding of a Python component's reference, which holds the proxy
// of its wire.
#ifndef ORVANE_SCA_PYTHON_PYTHONREFERENCEBINDING_H
#define ORVANE_SCA_PYTHON_PYTHONREFERENCEBINDING_H

#include "orvane/sca/model/ReferenceBinding.h"

namespace orvane {
namespace sca {
namespace python {

class PythonServiceProxy;

class PythonReferenceBinding : public model::ReferenceBinding {
public:
    // No proxy and no target until configure.
    explicit PythonReferenceBinding(model::Reference* reference);
    PythonReferenceBinding(const PythonReferenceBinding&) = delete;
    PythonReferenceBinding& operator=(const PythonReferenceBinding&) = delete;
    // Deletes the proxy.
    ~PythonReferenceBinding() override;

    // The type key ...#PythonImplementationBinding.
    std::string getType() const override;
    // The proxy of the last configured wire (owned by the binding), or null when not wired.
    ServiceProxy* getServiceProxy() override;
    // Stores the target and replaces (and deletes) the proxy with a new one built on the
    // reference, so a reference wired several times keeps the last wire.
    void configure(model::ServiceBinding* target) override;

    model::ServiceBinding* getTargetBinding() const { return target; }

private:
    PythonServiceProxy* proxy = nullptr;
    model::ServiceBinding* target = nullptr;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
