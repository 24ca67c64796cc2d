// CompositeService: a composite's service, a component with one reference of empty name.
#include "orvane/sca/model/CompositeService.h"

#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace model {

// Builds the component that stands at a composite's edge for calls coming in; inside the composite
// it appears as a reference, so wires can start from it. The reference type, which takes the
// multiplicity, is registered before the reference is built from it.
CompositeService::CompositeService(Composite* composite, const std::string& name,
                                   Interface* interface, Interface* callbackInterface,
                                   bool /*conversational*/,
                                   ReferenceType::Multiplicity multiplicity)
    : Component(composite, name, new ComponentType(composite, name)) {
    TraceScope trace("CompositeService::constructor");
    Logger::logArgs(2, "CompositeService::constructor: CompositeService name: %s", name.c_str());
    auto* referenceType =
        new ReferenceType(getType(), "", interface, callbackInterface, multiplicity);
    getType()->addReferenceType(referenceType);
    // The field and addReference get the same pointer, so a binding set through getReference lands
    // on the reference the component holds.
    reference = new Reference(this, referenceType);
    addReference(reference);
}

CompositeService::~CompositeService() = default;

} // namespace model
} // namespace sca
} // namespace orvane
