// CPPReferenceBinding: the binding of a C++ component's reference, which holds the proxy of its
// wires.
#ifndef ORVANE_SCA_CPP_CPPREFERENCEBINDING_H
#define ORVANE_SCA_CPP_CPPREFERENCEBINDING_H

#include "orvane/sca/model/ReferenceBinding.h"

#include <vector>

namespace orvane {
namespace sca {
namespace cpp {

class CPPServiceProxy;

class CPPReferenceBinding : public model::ReferenceBinding {
public:
    // No proxy and no target until configure.
    explicit CPPReferenceBinding(model::Reference* reference);
    CPPReferenceBinding(const CPPReferenceBinding&) = delete;
    CPPReferenceBinding& operator=(const CPPReferenceBinding&) = delete;
    // Deletes the proxy.
    ~CPPReferenceBinding() override;

    // The type key ...#CPPImplementationBinding.
    std::string getType() const override;
    // The proxy of the reference's wires (owned by the binding), or null when not wired.
    ServiceProxy* getServiceProxy() override;
    // Stores the target and builds a proxy against it: a reference of multiplicity 0..n or
    // 1..n keeps one generated proxy per distinct target, in the order configured; any other
    // gets a new proxy that replaces (and deletes) the previous one. CPPServiceProxy's
    // exceptions pass through and leave the binding as it was.
    void configure(model::ServiceBinding* target) override;

    model::ServiceBinding* getTargetBinding() const { return target; }

private:
    CPPServiceProxy* proxy = nullptr;
    model::ServiceBinding* target = nullptr;
    std::vector<model::ServiceBinding*> targets;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
