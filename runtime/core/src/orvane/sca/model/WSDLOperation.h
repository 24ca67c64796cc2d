// WSDLOperation: what a WSDL document says about one operation.
#ifndef ORVANE_SCA_MODEL_WSDLOPERATION_H
#define ORVANE_SCA_MODEL_WSDLOPERATION_H

#include <string>

namespace orvane {
namespace sca {
namespace model {

// A value type, copied freely. A new operation is document style, wrapped, not encoded and
// SOAP 1.1, with every text empty.
class WSDLOperation {
public:
    enum soapVersion { SOAP11 = 0, SOAP12 = 1 };

    WSDLOperation();
    WSDLOperation(const WSDLOperation& other);
    WSDLOperation& operator=(const WSDLOperation& other);
    virtual ~WSDLOperation();

    const std::string& getOperationName() const { return operationName; }
    void setOperationName(const std::string& name) { operationName = name; }
    const std::string& getSoapAction() const { return soapAction; }
    void setSoapAction(const std::string& action) { soapAction = action; }
    const std::string& getEndpoint() const { return endpoint; }
    void setEndpoint(const std::string& address) { endpoint = address; }

    bool isDocumentStyle() const { return documentStyle; }
    void setDocumentStyle(bool value) { documentStyle = value; }
    bool isWrappedStyle() const { return wrappedStyle; }
    void setWrappedStyle(bool value) { wrappedStyle = value; }
    bool isEncoded() const { return encoded; }
    void setEncoded(bool value) { encoded = value; }
    soapVersion getSoapVersion() const { return version; }
    void setSoapVersion(soapVersion value) { version = value; }

    // The qualified name "namespace URI#local name" of the request or response element; a
    // text without "#" is a local name with an empty URI.
    void setInputType(const std::string& qname);
    void setOutputType(const std::string& qname);
    const std::string& getInputTypeUri() const { return inputTypeUri; }
    const std::string& getInputTypeName() const { return inputTypeName; }
    const std::string& getOutputTypeUri() const { return outputTypeUri; }
    const std::string& getOutputTypeName() const { return outputTypeName; }

private:
    std::string operationName;
    std::string soapAction;
    std::string endpoint;
    bool documentStyle = true;
    bool wrappedStyle = true;
    bool encoded = false;
    soapVersion version = SOAP11;
    std::string inputTypeUri;
    std::string inputTypeName;
    std::string outputTypeUri;
    std::string outputTypeName;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
