// RubyServiceBinding: the binding of a Ruby component's service, which holds its wrapper.
#ifndef ORVANE_SCA_RUBY_RUBYSERVICEBINDING_H
#define ORVANE_SCA_RUBY_RUBYSERVICEBINDING_H

#include "orvane/sca/model/ServiceBinding.h"

namespace orvane {
namespace sca {
namespace ruby {

class RubyServiceWrapper;

class RubyServiceBinding : public model::ServiceBinding {
public:
    explicit RubyServiceBinding(model::Service* service);
    RubyServiceBinding(const RubyServiceBinding&) = delete;
    RubyServiceBinding& operator=(const RubyServiceBinding&) = delete;
    // Deletes the wrapper.
    ~RubyServiceBinding() override;

    // The type key ...#RubyImplementationBinding.
    std::string getType() const override;
    // The wrapper, owned by the binding.
    ServiceWrapper* getServiceWrapper() override;

private:
    RubyServiceWrapper* wrapper;
};

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
