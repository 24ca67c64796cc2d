// RubyReferenceBinding: the binding of a Ruby component's reference, which holds the proxy of
// its wire.
#ifndef ORVANE_SCA_RUBY_RUBYREFERENCEBINDING_H
#define ORVANE_SCA_RUBY_RUBYREFERENCEBINDING_H

#include "orvane/sca/model/ReferenceBinding.h"

namespace orvane {
namespace sca {
namespace ruby {

class RubyServiceProxy;

class RubyReferenceBinding : public model::ReferenceBinding {
public:
    // No proxy and no target until configure.
    explicit RubyReferenceBinding(model::Reference* reference);
    RubyReferenceBinding(const RubyReferenceBinding&) = delete;
    RubyReferenceBinding& operator=(const RubyReferenceBinding&) = delete;
    // Deletes the proxy.
    ~RubyReferenceBinding() override;

    // The type key ...#RubyImplementationBinding.
    std::string getType() const override;
    // The proxy of the last configured wire (owned by the binding), or null when not wired.
    ServiceProxy* getServiceProxy() override;
    // Stores the target and builds a new proxy against it, replacing (and deleting) the
    // previous one, so the last wire configured wins; RubyServiceProxy's exceptions pass
    // through and leave the binding as it was.
    void configure(model::ServiceBinding* target) override;

    model::ServiceBinding* getTargetBinding() const { return target; }

private:
    RubyServiceProxy* proxy = nullptr;
    model::ServiceBinding* target = nullptr;
};

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
