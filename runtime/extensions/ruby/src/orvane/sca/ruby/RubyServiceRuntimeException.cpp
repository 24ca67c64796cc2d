// RubyServiceRuntimeException: a call into a Ruby component that failed.
#include "orvane/sca/ruby/RubyServiceRuntimeException.h"

namespace orvane {
namespace sca {
namespace ruby {

RubyServiceRuntimeException::RubyServiceRuntimeException(const char* message)
    : OrvaneRuntimeException("RubyServiceRuntimeException", Error, message) {}

RubyServiceRuntimeException::RubyServiceRuntimeException(
    const RubyServiceRuntimeException& other) = default;

RubyServiceRuntimeException&
RubyServiceRuntimeException::operator=(const RubyServiceRuntimeException& other) = default;

RubyServiceRuntimeException::~RubyServiceRuntimeException() = default;

} // namespace ruby
} // namespace sca
} // namespace orvane
