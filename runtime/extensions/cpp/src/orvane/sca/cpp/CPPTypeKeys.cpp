// CPPTypeKeys: the type keys under which the C++ extension registers and reports itself.
#include "orvane/sca/cpp/CPPTypeKeys.h"

#include "orvane/sca/model/ScaNamespace.h"

namespace orvane {
namespace sca {
namespace cpp {

namespace {
std::string scaKey(const char* typeName) {
    return std::string(model::scaNamespace) + "#" + typeName;
}
} // namespace

const std::string& cppImplementationKey() {
    static const std::string key = scaKey("CPPImplementation");
    return key;
}

const std::string& cppInterfaceKey() {
    static const std::string key = scaKey("CPPInterface");
    return key;
}

const std::string& cppImplementationBindingKey() {
    static const std::string key = scaKey("CPPImplementationBinding");
    return key;
}

const std::string& cppExtensionName() {
    static const std::string name = "cpp";
    return name;
}

} // namespace cpp
} // namespace sca
} // namespace orvane
