// SystemConfigurationException: every configuration and model error of the runtime.
#ifndef ORVANE_SCA_CORE_SYSTEMCONFIGURATIONEXCEPTION_H
#define ORVANE_SCA_CORE_SYSTEMCONFIGURATIONEXCEPTION_H

#include "orvane/sca/core/OrvaneRuntimeException.h"

namespace orvane {
namespace sca {

// Class name "SystemConfigurationException", always Severe.
class SystemConfigurationException : public OrvaneRuntimeException {
public:
    explicit SystemConfigurationException(const char* message);
    SystemConfigurationException(const SystemConfigurationException& other);
    SystemConfigurationException& operator=(const SystemConfigurationException& other);
    ~SystemConfigurationException() override;
};

} // namespace sca
} // namespace orvane

#endif
