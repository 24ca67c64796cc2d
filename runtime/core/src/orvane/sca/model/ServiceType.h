// ServiceType: a service that a component type offers.
#ifndef ORVANE_SCA_MODEL_SERVICETYPE_H
#define ORVANE_SCA_MODEL_SERVICETYPE_H

#include "orvane/sca/model/Contract.h"

#include <string>

namespace orvane {
namespace sca {
namespace model {

class Binding;
class ComponentType;

// Pointers are not owned.
class ServiceType : public Contract {
public:
    ServiceType(ComponentType* componentType, const std::string& name, Interface* interface,
                Interface* callbackInterface);
    ~ServiceType() override;

    ComponentType* getComponentType() const { return componentType; }
    const std::string& getName() const { return name; }
    // Null until set.
    Binding* getBinding() const { return binding; }
    void setBinding(Binding* newBinding) { binding = newBinding; }

private:
    ComponentType* componentType;
    std::string name;
    Binding* binding = nullptr;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
