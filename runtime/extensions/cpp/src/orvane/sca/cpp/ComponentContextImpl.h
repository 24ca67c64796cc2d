// ComponentContextImpl: the component context of one component, behind the osoa::sca handle.
#ifndef ORVANE_SCA_CPP_COMPONENTCONTEXTIMPL_H
#define ORVANE_SCA_CPP_COMPONENTCONTEXTIMPL_H

#include "osoa/sca/ComponentContext.h"

namespace orvane {
namespace sca {

namespace model {
class Component;
}

namespace cpp {

// Looks references and properties up anew on every call; holds nothing but the component.
class ComponentContextImpl : public osoa::sca::ComponentContext {
public:
    explicit ComponentContextImpl(model::Component* component);
    ~ComponentContextImpl() override;
    // A copy is made through the handle, which gives it an implementation object of its own.
    ComponentContextImpl(const ComponentContextImpl&) = delete;
    ComponentContextImpl& operator=(const ComponentContextImpl&) = delete;

    void* getService(const std::string& referenceName) override;
    std::list<void*> getServices(const std::string& referenceName) override;
    commonj::sdo::DataObjectPtr getProperties() override;
    commonj::sdo::RefCountingPointer<commonj::sdo::DataFactory> getDataFactory() override;
    virtual model::Component* getComponent();

private:
    model::Component* component;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
