// RubyServiceRuntimeException: a call into a Ruby component that failed.
#ifndef ORVANE_SCA_RUBY_RUBYSERVICERUNTIMEEXCEPTION_H
#define ORVANE_SCA_RUBY_RUBYSERVICERUNTIMEEXCEPTION_H

#include "orvane/sca/core/OrvaneRuntimeException.h"

namespace orvane {
namespace sca {
namespace ruby {

// Class name "RubyServiceRuntimeException", severity Error: a conversion the wrapper cannot
// make, or a Ruby exception raised by the component (its class and message in the text).
class RubyServiceRuntimeException : public OrvaneRuntimeException {
public:
    explicit RubyServiceRuntimeException(const char* message);
    RubyServiceRuntimeException(const RubyServiceRuntimeException& other);
    RubyServiceRuntimeException& operator=(const RubyServiceRuntimeException& other);
    ~RubyServiceRuntimeException() override;
};

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
