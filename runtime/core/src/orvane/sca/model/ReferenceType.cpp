// ReferenceType: a reference that a component type needs, and the multiplicity texts.
#include "orvane/sca/model/ReferenceType.h"

namespace orvane {
namespace sca {
namespace model {

// Holds what a component type declares about one reference and turns multiplicity text into the
// enum value that the constructor takes.
ReferenceType::ReferenceType(ComponentType* componentType, const std::string& name,
                             Interface* interface, Interface* callbackInterface,
                             Multiplicity multiplicity)
    : Contract(interface, callbackInterface), componentType(componentType), name(name),
      multiplicity(multiplicity) {}

ReferenceType::~ReferenceType() = default;

ReferenceType::Multiplicity ReferenceType::parseMultiplicity(const std::string& text) {
    static const struct {
        const char* text;
        Multiplicity multiplicity;
    } multiplicities[] = {
        {"0..1", ZERO_ONE}, {"1..1", ONE_ONE}, {"0..n", ZERO_MANY}, {"1..n", ONE_MANY}};
    // Exact comparison, row by row: "0..n" fails the first two rows and returns ZERO_MANY from the
    // third, while "0..1 " with a trailing space matches none and falls through to
    // UNSET_MULTIPLICITY.
    for (const auto& entry : multiplicities) {
        if (text == entry.text) {
            return entry.multiplicity;
        }
    }
    return UNSET_MULTIPLICITY;
}

} // namespace model
} // namespace sca
} // namespace orvane
