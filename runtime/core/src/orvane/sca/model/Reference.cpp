// Reference: a component's instance of a reference type and its wire targets.
#include "orvane/sca/model/Reference.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/util/TraceScope.h"

#include <string>

namespace orvane {
namespace sca {
namespace model {

// Collects the services a reference is wired to, checking each addition against the multiplicity
// of its type, which must therefore be non-null by then. Targets keep the order in which they were
// added.
Reference::Reference(Component* component, ReferenceType* type)
    : component(component), type(type) {}

Reference::~Reference() = default;

void Reference::addTarget(Service* service) {
    TraceScope trace("Reference::addTarget");
    const ReferenceType::Multiplicity multiplicity = type->getMultiplicity();
    const bool single =
        multiplicity == ReferenceType::ZERO_ONE || multiplicity == ReferenceType::ONE_ONE;
    // Checked before the append, so a refused second wire changes nothing. ZERO_MANY, ONE_MANY and
    // UNSET_MULTIPLICITY take further targets.
    if (single && !targets.empty()) {
        const std::string message = "Duplicate wire for reference: " + type->getName();
        throw SystemConfigurationException(message.c_str());
    }
    targets.push_back(service);
}

} // namespace model
} // namespace sca
} // namespace orvane
