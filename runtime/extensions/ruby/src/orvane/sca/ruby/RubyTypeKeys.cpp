// RubyTypeKeys: the type keys under which the Ruby extension registers and reports itself.
#include "orvane/sca/ruby/RubyTypeKeys.h"

#include "orvane/sca/model/ScaNamespace.h"

namespace orvane {
namespace sca {
namespace ruby {

const std::string& rubyImplementationKey() {
    static const std::string key = std::string(model::scaNamespace) + "#RubyImplementation";
    return key;
}

const std::string& rubyImplementationBindingKey() {
    static const std::string key =
        std::string(model::scaNamespace) + "#RubyImplementationBinding";
    return key;
}

const std::string& rubyExtensionName() {
    static const std::string name = "ruby";
    return name;
}

} // namespace ruby
} // namespace sca
} // namespace orvane
