// OverridingExtensionEntry: a later extension registering under a key already taken.
#include "TestExtensions.h"

extern "C" void orvane_sca_extension_initialize() {
    orvane::sca::test::registerOverridingInterfaceExtension();
}
