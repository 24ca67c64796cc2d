// CompositeContextImpl: the composite context of the runtime's default component.
#ifndef ORVANE_SCA_CPP_COMPOSITECONTEXTIMPL_H
#define ORVANE_SCA_CPP_COMPOSITECONTEXTIMPL_H

#include "osoa/sca/CompositeContext.h"

namespace orvane {
namespace sca {

namespace model {
class Component;
class Composite;
} // namespace model

namespace cpp {

class CompositeContextImpl : public osoa::sca::CompositeContext {
public:
    // The composite is the component's type when that is a composite, else null.
    explicit CompositeContextImpl(model::Component* component);
    ~CompositeContextImpl() override;
    // A copy is made through the handle, which gives it an implementation object of its own.
    CompositeContextImpl(const CompositeContextImpl&) = delete;
    CompositeContextImpl& operator=(const CompositeContextImpl&) = delete;

    // Throws ServiceNotFoundException "Service not found: " + name; "Component <c> is not
    // implemented by a composite" for a default component of another kind; "Service <name> is
    // not implemented in C++" for a service of a component of another language; or what
    // CPPServiceProxy throws.
    void* locateService(const std::string& serviceName) override;
    // Throws ServiceNotFoundException for a default component not implemented by a composite.
    commonj::sdo::RefCountingPointer<commonj::sdo::DataFactory> getDataFactory() override;

    model::Component* getComponent() const { return component; }

private:
    model::Composite* requireComposite() const;

    model::Composite* composite;
    model::Component* component;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
