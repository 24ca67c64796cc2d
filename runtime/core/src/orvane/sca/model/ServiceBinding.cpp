// ServiceBinding: the binding of a service.
#include "orvane/sca/model/ServiceBinding.h"

namespace orvane {
namespace sca {
namespace model {

ServiceBinding::ServiceBinding(Service* service, const std::string& uri)
    : Binding(uri), service(service) {}

ServiceBinding::~ServiceBinding() = default;

} // namespace model
} // namespace sca
} // namespace orvane
