// RubyImplementationExtension: turns an implementation.ruby element into a RubyImplementation.
#ifndef ORVANE_SCA_RUBY_RUBYIMPLEMENTATIONEXTENSION_H
#define ORVANE_SCA_RUBY_RUBYIMPLEMENTATIONEXTENSION_H

#include "orvane/sca/extension/ImplementationExtension.h"

namespace orvane {
namespace sca {
namespace ruby {

class RubyImplementationExtension : public ImplementationExtension {
public:
    RubyImplementationExtension();
    ~RubyImplementationExtension() override;

    // "ruby".
    const std::string& getExtensionName() override;
    // ...#RubyImplementation.
    const std::string& getExtensionType() override;
    // A new RubyImplementation from the element's "module", "class" and "script" attributes
    // (an absent one reads as empty); null when the element's type is not RubyImplementation.
    // The model owns the result. The SystemConfigurationException of RubyImplementation
    // passes through.
    model::ComponentType* getImplementation(model::Composite* composite,
                                            commonj::sdo::DataObjectPtr implementation) override;
};

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
