// ComponentContextException: a component context that cannot be obtained.
#include "osoa/sca/ComponentContextException.h"

namespace osoa {
namespace sca {

ComponentContextException::ComponentContextException(const char* message)
    : ServiceRuntimeException("ComponentContextException", Error, message) {}

ComponentContextException::ComponentContextException(const ComponentContextException& other) =
    default;

ComponentContextException&
ComponentContextException::operator=(const ComponentContextException& other) = default;

ComponentContextException::~ComponentContextException() = default;

} // namespace sca
} // namespace osoa
