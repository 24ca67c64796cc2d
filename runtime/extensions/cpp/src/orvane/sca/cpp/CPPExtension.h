// CPPExtension: registers the C++ implementation and interface extensions with the runtime.
#ifndef ORVANE_SCA_CPP_CPPEXTENSION_H
#define ORVANE_SCA_CPP_CPPEXTENSION_H

namespace orvane {
namespace sca {
namespace cpp {

class CPPExtension {
public:
    // Registers one CPPImplementationExtension and one CPPInterfaceExtension with
    // SCARuntime::getInstance(). The extension objects live as long as the process.
    static void initialize();
};

} // namespace cpp
} // namespace sca
} // namespace orvane

// The entry point the runtime calls after loading the library; reports a failure in the log
// instead of letting it cross into the caller.
extern "C" void orvane_sca_extension_initialize();

#endif
