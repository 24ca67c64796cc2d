// ServiceProxy: the base of every client side.
#include "orvane/sca/core/ServiceProxy.h"

#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {

ServiceProxy::ServiceProxy(model::Reference* reference) : reference(reference) {
    TraceScope trace("ServiceProxy::constructor");
}

ServiceProxy::ServiceProxy(const ServiceProxy& other) = default;

ServiceProxy& ServiceProxy::operator=(const ServiceProxy& other) = default;

ServiceProxy::~ServiceProxy() {
    TraceScope trace("ServiceProxy::destructor");
}

} // namespace sca
} // namespace orvane
