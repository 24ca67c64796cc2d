// RubyExtension: registers the Ruby implementation extension with the runtime.
#ifndef ORVANE_SCA_RUBY_RUBYEXTENSION_H
#define ORVANE_SCA_RUBY_RUBYEXTENSION_H

namespace orvane {
namespace sca {
namespace ruby {

class RubyExtension {
public:
    // Registers one RubyImplementationExtension with SCARuntime::getInstance(); the extension
    // object lives as long as the process. The interpreter starts later, with the first Ruby
    // component type.
    static void initialize();
};

} // namespace ruby
} // namespace sca
} // namespace orvane

// The entry point the runtime calls after loading the library; reports a failure in the log
// instead of letting it cross into the caller.
extern "C" void orvane_sca_extension_initialize();

#endif
