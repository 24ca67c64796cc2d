// WSDLInterface: taking the namespace and the port type name out of the interface text.
#include "orvane/sca/model/WSDLInterface.h"

#include "orvane/sca/model/ScaNamespace.h"

namespace orvane {
namespace sca {
namespace model {

const std::string WSDLInterface::typeQName = std::string(scaNamespace) + "#WSDLPortType";

namespace {

const std::string interfaceMarker = "wsdl.interface(";
// The shortest port type name taken from the text.
const std::string::size_type minimumNameLength = 3;

} // namespace

WSDLInterface::WSDLInterface(const std::string& interfaceText, bool remotable, bool conversational)
    : Interface(remotable, conversational) {
    const std::string::size_type hash = interfaceText.find('#');
    if (hash == std::string::npos) {
        namespaceURI = interfaceText;
        return;
    }
    namespaceURI = interfaceText.substr(0, hash);
    const std::string::size_type start = hash + 1;
    if (interfaceText.compare(start, interfaceMarker.size(), interfaceMarker) != 0) {
        return;
    }
    const std::string::size_type nameStart = start + interfaceMarker.size();
    const std::string::size_type close = interfaceText.find(')', nameStart);
    if (close == std::string::npos || close - nameStart < minimumNameLength) {
        return;
    }
    name = interfaceText.substr(nameStart, close - nameStart);
}

WSDLInterface::~WSDLInterface() = default;

const std::string& WSDLInterface::getInterfaceType() const {
    return typeQName;
}

} // namespace model
} // namespace sca
} // namespace orvane
