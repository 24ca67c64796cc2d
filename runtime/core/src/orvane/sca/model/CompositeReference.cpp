// CompositeReference: a composite's reference, a component with one service of empty name.
#include "orvane/sca/model/CompositeReference.h"

#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace model {

// Builds the component that stands at a composite's edge for calls going out; inside the composite
// it appears as a service, so wires can lead to it. The service type is made and registered with
// the component type first, and the one service is then built from it.
CompositeReference::CompositeReference(Composite* composite, const std::string& name,
                                       Interface* interface, Interface* callbackInterface,
                                       bool /*conversational*/,
                                       ReferenceType::Multiplicity /*multiplicity*/)
    : Component(composite, name, new ComponentType(composite, name)) {
    TraceScope trace("CompositeReference::constructor");
    Logger::logArgs(2, "CompositeReference::constructor: CompositeReference name: %s",
                    name.c_str());
    auto* serviceType = new ServiceType(getType(), "", interface, callbackInterface);
    getType()->addServiceType(serviceType);
    // The field and addService get the same pointer, so a binding set through getService lands on
    // the service the component holds.
    service = new Service(this, serviceType);
    addService(service);
}

CompositeReference::~CompositeReference() = default;

} // namespace model
} // namespace sca
} // namespace orvane
