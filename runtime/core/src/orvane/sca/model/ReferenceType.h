// ReferenceType: a reference that a component type needs, with its multiplicity.
#ifndef ORVANE_SCA_MODEL_REFERENCETYPE_H
#define ORVANE_SCA_MODEL_REFERENCETYPE_H

#include "orvane/sca/model/Contract.h"

#include <string>

namespace orvane {
namespace sca {
namespace model {

class Binding;
class ComponentType;

// Pointers are not owned.
class ReferenceType : public Contract {
public:
    enum Multiplicity {
        UNSET_MULTIPLICITY = 0,
        ZERO_ONE = 1,
        ONE_ONE = 2,
        ZERO_MANY = 3,
        ONE_MANY = 4
    };

    ReferenceType(ComponentType* componentType, const std::string& name, Interface* interface,
                  Interface* callbackInterface, Multiplicity multiplicity);
    ~ReferenceType() override;

    // "0..1", "1..1", "0..n" and "1..n", compared exactly; any other text is UNSET_MULTIPLICITY.
    static Multiplicity parseMultiplicity(const std::string& text);

    ComponentType* getComponentType() const { return componentType; }
    const std::string& getName() const { return name; }
    Multiplicity getMultiplicity() const { return multiplicity; }
    // Null until set.
    Binding* getBinding() const { return binding; }
    void setBinding(Binding* newBinding) { binding = newBinding; }

private:
    ComponentType* componentType;
    std::string name;
    Multiplicity multiplicity;
    Binding* binding = nullptr;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
