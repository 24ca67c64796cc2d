// RubyReferenceBinding: the binding of a Ruby component's reference, which holds the proxy of
// its wire.
#include "orvane/sca/ruby/RubyReferenceBinding.h"

#include "orvane/sca/ruby/RubyServiceProxy.h"
#include "orvane/sca/ruby/RubyTypeKeys.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace ruby {

RubyReferenceBinding::RubyReferenceBinding(model::Reference* reference)
    : ReferenceBinding(reference, "") {}

RubyReferenceBinding::~RubyReferenceBinding() {
    delete proxy;
}

std::string RubyReferenceBinding::getType() const {
    return rubyImplementationBindingKey();
}

ServiceProxy* RubyReferenceBinding::getServiceProxy() {
    return proxy;
}

void RubyReferenceBinding::configure(model::ServiceBinding* newTarget) {
    TraceScope trace("RubyReferenceBinding::configure");
    model::ServiceBinding* previousTarget = target;
    target = newTarget;
    RubyServiceProxy* newProxy = nullptr;
    try {
        newProxy = new RubyServiceProxy(getReference());
    } catch (...) {
        target = previousTarget;
        throw;
    }
    delete proxy;
    proxy = newProxy;
}

} // namespace ruby
} // namespace sca
} // namespace orvane
