// ComponentContextException: a component context that cannot be obtained.
#ifndef OSOA_SCA_COMPONENTCONTEXTEXCEPTION_H
#define OSOA_SCA_COMPONENTCONTEXTEXCEPTION_H

#include "osoa/sca/ServiceRuntimeException.h"

namespace osoa {
namespace sca {

// Exception name "ComponentContextException", severity Error.
class ComponentContextException : public ServiceRuntimeException {
public:
    explicit ComponentContextException(const char* message);
    ComponentContextException(const ComponentContextException& other);
    ComponentContextException& operator=(const ComponentContextException& other);
    ~ComponentContextException() override;
};

} // namespace sca
} // namespace osoa

#endif
