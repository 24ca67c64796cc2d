// Service: a component's instance of a service type, reached through its binding.
#ifndef ORVANE_SCA_MODEL_SERVICE_H
#define ORVANE_SCA_MODEL_SERVICE_H

namespace orvane {
namespace sca {
namespace model {

class Component;
class ServiceBinding;
class ServiceType;

// Pointers are not owned.
class Service {
public:
    Service(Component* component, ServiceType* type);
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    virtual ~Service();

    Component* getComponent() const { return component; }
    ServiceType* getType() const { return type; }
    // Null until set.
    ServiceBinding* getBinding() const { return binding; }
    void setBinding(ServiceBinding* newBinding) { binding = newBinding; }

private:
    Component* component;
    ServiceType* type;
    ServiceBinding* binding = nullptr;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
