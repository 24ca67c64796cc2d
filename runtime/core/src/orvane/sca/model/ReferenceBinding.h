// ReferenceBinding: the binding of a reference, wired to its target's service binding.
#ifndef ORVANE_SCA_MODEL_REFERENCEBINDING_H
#define ORVANE_SCA_MODEL_REFERENCEBINDING_H

#include "orvane/sca/model/Binding.h"

namespace orvane {
namespace sca {

class ServiceProxy;

namespace model {

class Reference;
class ServiceBinding;

class ReferenceBinding : public Binding {
public:
    // The reference is not owned.
    ReferenceBinding(Reference* reference, const std::string& uri);
    ~ReferenceBinding() override;

    // The proxy that client code calls through the bound reference.
    virtual ServiceProxy* getServiceProxy() = 0;
    // Connects this binding to the service binding of a wire's target (wire resolution).
    virtual void configure(ServiceBinding* binding) = 0;

    Reference* getReference() const { return reference; }

private:
    Reference* reference;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
