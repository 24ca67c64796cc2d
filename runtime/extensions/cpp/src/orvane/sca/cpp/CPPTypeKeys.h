// CPPTypeKeys: the type keys under which the C++ extension registers and reports itself.
#ifndef ORVANE_SCA_CPP_CPPTYPEKEYS_H
#define ORVANE_SCA_CPP_CPPTYPEKEYS_H

#include <string>

namespace orvane {
namespace sca {
namespace cpp {

// Each is the SCA namespace, "#" and a type name; the same object on every call.
const std::string& cppImplementationKey();        // ...#CPPImplementation
const std::string& cppInterfaceKey();             // ...#CPPInterface
const std::string& cppImplementationBindingKey(); // ...#CPPImplementationBinding
const std::string& cppExtensionName();            // "cpp"

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
