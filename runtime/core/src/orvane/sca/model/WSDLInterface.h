// WSDLInterface: an interface given as a WSDL port type ("namespace#wsdl.interface(PortType)").
#ifndef ORVANE_SCA_MODEL_WSDLINTERFACE_H
#define ORVANE_SCA_MODEL_WSDLINTERFACE_H

#include "orvane/sca/model/Interface.h"

#include <string>

namespace orvane {
namespace sca {
namespace model {

class WSDLInterface : public Interface {
public:
    // The text is "namespace" or "namespace#wsdl.interface(PortType)"; a port type name is
    // taken only when it has three characters or more.
    WSDLInterface(const std::string& interfaceText, bool remotable, bool conversational);
    ~WSDLInterface() override;

    // typeQName.
    const std::string& getInterfaceType() const override;

    std::string getNamespaceURI() const { return namespaceURI; }
    // The port type name; empty when the text names none.
    std::string getName() const { return name; }

    // The type key of the interface.wsdl element: the SCA namespace + "#WSDLPortType".
    static const std::string typeQName;

private:
    std::string namespaceURI;
    std::string name;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
