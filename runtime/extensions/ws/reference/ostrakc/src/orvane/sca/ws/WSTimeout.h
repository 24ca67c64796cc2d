// How long a SOAP call through a composite reference may take.
#ifndef ORVANE_SCA_WS_WSTIMEOUT_H
#define ORVANE_SCA_WS_WSTIMEOUT_H

#include <string>

namespace orvane {
namespace sca {
namespace ws {

// Whole seconds from 1 to 86400 written in decimal digits; 0 for any other text.
long parseTimeoutSeconds(const std::string& text);

// The timeout of a call in seconds: the binding's (when not 0), else the environment variable
// ORVANE_SCACPP_WS_TIMEOUT, else 30. An invalid variable throws SystemConfigurationException.
long callTimeoutSeconds(long bindingSeconds);

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
