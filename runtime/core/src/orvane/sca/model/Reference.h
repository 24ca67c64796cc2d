// Reference: a component's instance of a reference type, with its binding and wire targets.
#ifndef ORVANE_SCA_MODEL_REFERENCE_H
#define ORVANE_SCA_MODEL_REFERENCE_H

#include <vector>

namespace orvane {
namespace sca {
namespace model {

class Component;
class ReferenceBinding;
class ReferenceType;
class Service;

// Pointers are not owned.
class Reference {
public:
    Reference(Component* component, ReferenceType* type);
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    virtual ~Reference();

    Component* getComponent() const { return component; }
    ReferenceType* getType() const { return type; }
    // Null until set.
    ReferenceBinding* getBinding() const { return binding; }
    void setBinding(ReferenceBinding* newBinding) { binding = newBinding; }
    const std::vector<Service*>& getTargets() const { return targets; }

    // Appends a target. For a multiplicity of 0..1 or 1..1 that already has one, throws
    // SystemConfigurationException "Duplicate wire for reference: " + the type's name and
    // leaves the targets unchanged.
    void addTarget(Service* service);

private:
    Component* component;
    ReferenceType* type;
    ReferenceBinding* binding = nullptr;
    std::vector<Service*> targets;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
