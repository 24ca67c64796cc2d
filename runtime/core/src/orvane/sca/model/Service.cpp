// Service: a component's instance of a service type.
#include "orvane/sca/model/Service.h"

namespace orvane {
namespace sca {
namespace model {

Service::Service(Component* component, ServiceType* type) : component(component), type(type) {}

Service::~Service() = default;

} // namespace model
} // namespace sca
} // namespace orvane
