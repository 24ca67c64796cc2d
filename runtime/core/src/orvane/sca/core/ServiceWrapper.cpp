// ServiceWrapper: the base of every target side.
#include "orvane/sca/core/ServiceWrapper.h"

#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {

ServiceWrapper::ServiceWrapper(model::Service* service) : service(service) {
    TraceScope trace("ServiceWrapper::constructor");
}

ServiceWrapper::ServiceWrapper(const ServiceWrapper& other) = default;

ServiceWrapper& ServiceWrapper::operator=(const ServiceWrapper& other) = default;

ServiceWrapper::~ServiceWrapper() {
    TraceScope trace("ServiceWrapper::destructor");
}

} // namespace sca
} // namespace orvane
