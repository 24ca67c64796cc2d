// ThrowingExtensionEntry: an extension whose entry point fails.
#include "orvane/sca/core/SystemConfigurationException.h"

extern "C" void orvane_sca_extension_initialize() {
    throw orvane::sca::SystemConfigurationException("test extension refused to start");
}
