// RubyModule: what the library defines inside the interpreter: the module SCA with
// locateService, and the entry points Ruby calls.
#ifndef ORVANE_SCA_RUBY_RUBYMODULE_H
#define ORVANE_SCA_RUBY_RUBYMODULE_H

#include <ruby.h>

namespace orvane {
namespace sca {
namespace ruby {

// Defines the module SCA with the module function locateService; on the interpreter thread.
void defineRubyModules();

} // namespace ruby
} // namespace sca
} // namespace orvane

extern "C" {
// `require "liborvane_sca_ruby"` (or the library's path) calls one of these two, which are one
// function: the calling thread becomes the interpreter thread and SCA is defined.
void Init_orvane_sca_ruby();
void Init_liborvane_sca_ruby();
// SCA.locateService(name): an Orvane::ServiceProxy for the component service "component" or
// "component/service" of the default component's composite; RuntimeError "Service not found: "
// + name when there is none, or with the runtime's message when it cannot be loaded.
VALUE orvane_sca_ruby_locateService(VALUE self, VALUE name);
// Orvane::ServiceProxy#initialize(proxy): keeps the wrapped proxy in @cppProxy.
VALUE orvane_sca_ruby_proxy_initialize(VALUE self, VALUE proxy);
// Orvane::ServiceProxy#method_missing(name, *arguments): the call through the proxy.
VALUE orvane_sca_ruby_proxy_method_missing(int argc, VALUE* argv, VALUE self);
}

#endif
