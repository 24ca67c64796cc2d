// SystemConfigurationException: the configuration error of the runtime.
#include "orvane/sca/core/SystemConfigurationException.h"

namespace orvane {
namespace sca {

// Fixes the class name and the severity Severe that reach OrvaneRuntimeException, so a throw site
// chooses the message alone; copying, assignment and destruction are the defaulted operations.
SystemConfigurationException::SystemConfigurationException(const char* message)
    : OrvaneRuntimeException("SystemConfigurationException", Severe, message) {}

SystemConfigurationException::SystemConfigurationException(
    const SystemConfigurationException& other) = default;

SystemConfigurationException&
SystemConfigurationException::operator=(const SystemConfigurationException& other) = default;

SystemConfigurationException::~SystemConfigurationException() = default;

} // namespace sca
} // namespace orvane
