// CPPInterface: a service or reference interface given as a C++ class in a header.
#include "orvane/sca/cpp/CPPInterface.h"

#include "orvane/sca/cpp/CPPTypeKeys.h"

namespace orvane {
namespace sca {
namespace cpp {

CPPInterface::CPPInterface(const std::string& header, const std::string& className, bool remotable)
    : Interface(remotable, false), header(header), headerStem(header.substr(0, header.rfind(".h"))),
      className(className) {}

CPPInterface::~CPPInterface() = default;

const std::string& CPPInterface::getInterfaceType() const {
    return cppInterfaceKey();
}

} // namespace cpp
} // namespace sca
} // namespace orvane
