// How long a SOAP call through a composite reference may take.
#include "orvane/sca/ws/WSTimeout.h"

#include "orvane/sca/core/SystemConfigurationException.h"

#include <cstdlib>

namespace orvane {
namespace sca {
namespace ws {

namespace {
constexpr long defaultTimeoutSeconds = 30;
constexpr long maximumTimeoutSeconds = 86400;
} // namespace

long parseTimeoutSeconds(const std::string& text) {
    if (text.empty() || text.size() > 5) {
        return 0;
    }
    long seconds = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        seconds = seconds * 10 + (c - '0');
    }
    return seconds <= maximumTimeoutSeconds ? seconds : 0;
}

long callTimeoutSeconds(long bindingSeconds) {
    if (bindingSeconds > 0) {
        return bindingSeconds;
    }
    const char* variable = std::getenv("ORVANE_SCACPP_WS_TIMEOUT");
    if (variable == nullptr || *variable == '\0') {
        return defaultTimeoutSeconds;
    }
    long seconds = parseTimeoutSeconds(variable);
    if (seconds == 0) {
        throw SystemConfigurationException(
            (std::string("Invalid ORVANE_SCACPP_WS_TIMEOUT: \"") + variable +
             "\" (whole seconds from 1 to 86400)")
                .c_str());
    }
    return seconds;
}

} // namespace ws
} // namespace sca
} // namespace orvane
