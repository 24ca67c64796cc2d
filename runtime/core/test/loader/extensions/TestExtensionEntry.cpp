// TestExtensionEntry: the entry point of the test extension library.
#include "TestExtensions.h"

extern "C" void orvane_sca_extension_initialize() {
    orvane::sca::test::registerTestExtensions();
}
