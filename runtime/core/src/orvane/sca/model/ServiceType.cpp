// ServiceType: a service that a component type offers.
#include "orvane/sca/model/ServiceType.h"

namespace orvane {
namespace sca {
namespace model {

ServiceType::ServiceType(ComponentType* componentType, const std::string& name,
                         Interface* interface, Interface* callbackInterface)
    : Contract(interface, callbackInterface), componentType(componentType), name(name) {}

ServiceType::~ServiceType() = default;

} // namespace model
} // namespace sca
} // namespace orvane
