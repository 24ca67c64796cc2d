// RubyTypeKeys: the type keys under which the Ruby extension registers and reports itself.
#ifndef ORVANE_SCA_RUBY_RUBYTYPEKEYS_H
#define ORVANE_SCA_RUBY_RUBYTYPEKEYS_H

#include <string>

namespace orvane {
namespace sca {
namespace ruby {

// Each is the SCA namespace, "#" and a type name; the same object on every call.
const std::string& rubyImplementationKey();        // ...#RubyImplementation
const std::string& rubyImplementationBindingKey(); // ...#RubyImplementationBinding
const std::string& rubyExtensionName();            // "ruby"

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
