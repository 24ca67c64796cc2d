// RubyServiceBinding: the binding of a Ruby component's service, which holds its wrapper.
#include "orvane/sca/ruby/RubyServiceBinding.h"

#include "orvane/sca/ruby/RubyServiceWrapper.h"
#include "orvane/sca/ruby/RubyTypeKeys.h"

namespace orvane {
namespace sca {
namespace ruby {

RubyServiceBinding::RubyServiceBinding(model::Service* service)
    : ServiceBinding(service, ""), wrapper(new RubyServiceWrapper(service)) {}

RubyServiceBinding::~RubyServiceBinding() {
    delete wrapper;
}

std::string RubyServiceBinding::getType() const {
    return rubyImplementationBindingKey();
}

ServiceWrapper* RubyServiceBinding::getServiceWrapper() {
    return wrapper;
}

} // namespace ruby
} // namespace sca
} // namespace orvane
