// RubyServiceProxy: the client side of a call from Ruby, behind an Orvane::ServiceProxy object.
#ifndef ORVANE_SCA_RUBY_RUBYSERVICEPROXY_H
#define ORVANE_SCA_RUBY_RUBYSERVICEPROXY_H

#include "orvane/sca/core/ServiceProxy.h"
#include "orvane/sca/ruby/RubyInterpreter.h"

namespace orvane {
namespace sca {

class ServiceWrapper;

namespace model {
class Component;
class Reference;
class Service;
} // namespace model

namespace ruby {

class RubyServiceProxy : public ServiceProxy {
public:
    // The proxy of a wired reference: its target is the service binding that the reference's
    // RubyReferenceBinding holds. The Ruby object stays registered with the garbage collector
    // while this proxy lives; the binding owns the proxy.
    explicit RubyServiceProxy(model::Reference* reference);
    // The proxy of a located service (SCA.locateService), built on the interpreter thread;
    // its Ruby object owns it and deletes it when collected.
    explicit RubyServiceProxy(model::Service* service);
    RubyServiceProxy(const RubyServiceProxy&) = delete;
    RubyServiceProxy& operator=(const RubyServiceProxy&) = delete;
    // Detaches the Ruby object, whose later calls then raise RuntimeError.
    ~RubyServiceProxy() override;

    // Performs the call argv[0](argv[1..]) on the target, on the interpreter thread. Returns
    // the converted result; on failure returns nil and leaves the exception to raise in
    // *error: TypeError for an argument without a conversion, RuntimeError "Exception while
    // invoking a service: " + class + ": " + message when the target throws, RuntimeError
    // "Operation parameter type not supported" + code for a result without one.
    RubyValue methodMissing(int argc, const RubyValue* argv, RubyValue* error) noexcept;

    // The Orvane::ServiceProxy object standing for this proxy.
    RubyValue getRubyProxy() const { return rubyProxy; }
    ServiceWrapper* getServiceWrapper() const { return serviceWrapper; }
    model::Component* getComponent() const { return component; }
    // True for a located service's proxy, which its Ruby object owns.
    bool isOwnedByRuby() const { return ownedByRuby; }

    // The proxy wrapped in an @cppProxy value; raises TypeError (a Ruby exception) when the value
    // wraps none, RuntimeError when its proxy is gone. For the interpreter's callbacks only.
    static RubyServiceProxy* fromRuby(RubyValue wrapped);

private:
    void createRubyProxy();

    ServiceWrapper* serviceWrapper;
    RubyValue rubyProxy;
    model::Component* component;
    bool ownedByRuby;
};

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
