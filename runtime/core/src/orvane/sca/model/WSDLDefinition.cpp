// WSDLDefinition: walking a WSDL document to one operation and caching what it found.
#include "orvane/sca/model/WSDLDefinition.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/WSDLTypes.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/util/Utils.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"

#include <utility>

namespace orvane {
namespace sca {
namespace model {

using commonj::sdo::DataObjectList;
using commonj::sdo::DataObjectPtr;

namespace {

// Resolves an operation by following names through a WSDL data-object tree: service, port and
// binding supply the SOAP details, then port type, operation and messages supply the element
// types. The shorter look-up starts at the port type and fills in fixed SOAP details. Both
// overloads share one cache and its mutex, and store a result only once it is complete. The small
// helpers turn absent elements into null or empty text, and the look-ups decide which absences are
// errors.
[[noreturn]] void notFound(const char* what, const std::string& name) {
    throw SystemConfigurationException(
        ("Unable to find " + std::string(what) + " " + name + " in the WSDL definition").c_str());
}

// The text at path, or empty when the object is null or a step is unset or unknown.
std::string textAt(const DataObjectPtr& object, const char* path) {
    if (!object) {
        return "";
    }
    // isSet comes first so that an unset attribute gives empty text. A path the object's type does
    // not know may throw instead, and ends in the same empty result, so callers cannot tell absent
    // from empty.
    try {
        if (object->isSet(path)) {
            const char* text = object->getCString(path);
            return text != nullptr ? text : "";
        }
    } catch (const commonj::sdo::SDORuntimeException&) {
    }
    return "";
}

// The child element of that name, or null. An extension element that no vocabulary declares
// is open content, which may repeat: its first occurrence is taken.
DataObjectPtr child(const DataObjectPtr& object, const char* name) {
    if (!object) {
        return DataObjectPtr();
    }
    try {
        // An instance property covers both those declared by the type and those found only on this
        // object, which is how undeclared extension elements are reached.
        const commonj::sdo::Property* property = object->findInstanceProperty(name);
        if (property == nullptr || !object->isSet(*property)) {
            return DataObjectPtr();
        }
        if (property->isMany()) {
            DataObjectList& elements = object->getList(*property);
            return elements.size() > 0 ? elements.getDataObject(0) : DataObjectPtr();
        }
        return object->getDataObject(*property);
    } catch (const commonj::sdo::SDORuntimeException&) {
        return DataObjectPtr();
    }
}

// The first element of the list whose name is the given one.
DataObjectPtr findNamed(const DataObjectPtr& parent, const char* list, const std::string& name) {
    // The parent must not be null, and an exception from getList is not caught here, unlike in the
    // two helpers above. Document order decides between elements of the same name.
    DataObjectList& elements = parent->getList(list);
    for (unsigned int i = 0; i < elements.size(); ++i) {
        DataObjectPtr element = elements.getDataObject(i);
        if (element && textAt(element, "name") == name) {
            return element;
        }
    }
    return DataObjectPtr();
}

std::string localPart(const std::string& qname) {
    // The prefix is dropped without being resolved to a namespace: "tns:QuoteBinding" is looked up
    // as "QuoteBinding" in this document alone.
    std::string prefix, local;
    Utils::rTokeniseString(":", qname, prefix, local);
    return local;
}

// Whether the element's operation extension belongs to the SOAP 1.2 binding vocabulary: by the
// type it was given, or by the namespace it was written in when no type of that vocabulary
// declares it.
bool isSoap12Operation(const DataObjectPtr& bindingOperation) {
    DataObjectPtr extension = child(bindingOperation, "operation");
    if (!extension) {
        return false;
    }
    if (std::string(extension->getType().getURI()) == wsdlSoap12Namespace) {
        return true;
    }
    // The extension's type did not settle it, so the namespace recorded on the property, that of
    // the element as written, is compared instead.
    const commonj::sdo::Property* property = bindingOperation->findInstanceProperty("operation");
    return property != nullptr && property->getXMLInfo().namespaceURI == wsdlSoap12Namespace;
}

} // namespace

WSDLDefinition::WSDLDefinition(DataObjectPtr wsdlModel, std::string fileName)
    : wsdlModel(wsdlModel), fileName(std::move(fileName)) {}

WSDLDefinition::~WSDLDefinition() = default;

const std::string& WSDLDefinition::getFileName() const {
    return fileName;
}

DataObjectPtr WSDLDefinition::getWSDLModel() const {
    return wsdlModel;
}

std::string WSDLDefinition::getNamespace() const {
    const std::string targetNamespace = textAt(wsdlModel, "targetNamespace");
    if (targetNamespace.empty()) {
        throw SystemConfigurationException("Unable to find targetNamespace in the WSDL definition");
    }
    return targetNamespace;
}

const WSDLOperation& WSDLDefinition::findOperation(const std::string& serviceName,
                                                   const std::string& portName,
                                                   const std::string& operationName) {
    TraceScope trace("WSDLDefinition::findOperation");
    const std::string key = serviceName + "#" + portName + "#" + operationName;
    std::lock_guard<std::mutex> lock(operationMapMutex);
    const auto cached = operationMap.find(key);
    if (cached != operationMap.end()) {
        return cached->second;
    }

    DataObjectPtr service = findServiceElement(serviceName);
    if (!service) {
        notFound("service", serviceName);
    }
    DataObjectPtr port = findNamed(service, "port", portName);
    if (!port) {
        notFound("port", portName);
    }
    DataObjectPtr address = child(port, "address");
    if (!address) {
        notFound("address of port", portName);
    }
    const std::string endpoint = textAt(address, "location");

    const std::string bindingName = textAt(port, "binding");
    DataObjectPtr binding = findBindingElement(bindingName);
    if (!binding) {
        notFound("binding", bindingName);
    }

    std::string soapAction;
    bool documentStyle = true;
    bool encoded = false;
    WSDLOperation::soapVersion version = WSDLOperation::SOAP11;
    DataObjectList& bindingOperations = binding->getList("operation");
    for (unsigned int i = 0; i < bindingOperations.size(); ++i) {
        DataObjectPtr bindingOperation = bindingOperations.getDataObject(i);
        if (!bindingOperation || textAt(bindingOperation, "name") != operationName) {
            continue;
        }
        if (isSoap12Operation(bindingOperation)) {
            version = WSDLOperation::SOAP12;
        }
        DataObjectPtr soapOperation = child(bindingOperation, "operation");
        soapAction = textAt(soapOperation, "soapAction");
        std::string style = textAt(soapOperation, "style");
        if (style.empty()) {
            style = textAt(child(binding, "binding"), "style");
        }
        // Where neither names a style, WSDL 1.1 assumes "document".
        if (!style.empty() && style != "document") {
            documentStyle = false;
        }
        if (textAt(child(child(bindingOperation, "input"), "body"), "use") == "encoded") {
            encoded = true;
        }
    }

    WSDLOperation found = findPortTypeOperation(textAt(binding, "type"), operationName);
    found.setSoapAction(soapAction);
    found.setEndpoint(endpoint);
    found.setSoapVersion(version);
    found.setDocumentStyle(documentStyle);
    found.setEncoded(encoded);
    // A document-style operation is taken as wrapped.
    found.setWrappedStyle(documentStyle);
    return operationMap.emplace(key, found).first->second;
}

const WSDLOperation& WSDLDefinition::findOperation(const std::string& portTypeName,
                                                   const std::string& operationName) {
    TraceScope trace("WSDLDefinition::findOperation");
    const std::string key = portTypeName + "#" + operationName;
    std::lock_guard<std::mutex> lock(operationMapMutex);
    const auto cached = operationMap.find(key);
    if (cached != operationMap.end()) {
        return cached->second;
    }
    WSDLOperation found = findPortTypeOperation(portTypeName, operationName);
    // A namespace of "urn:quotes" and operation "getQuote" give "urn:quotes#getQuote". A document
    // without a targetNamespace throws here, before anything is cached, even though the operation
    // was found.
    found.setSoapAction(getNamespace() + "#" + operationName);
    found.setEndpoint("");
    found.setSoapVersion(WSDLOperation::SOAP11);
    found.setDocumentStyle(true);
    found.setWrappedStyle(true);
    found.setEncoded(false);
    return operationMap.emplace(key, found).first->second;
}

WSDLOperation WSDLDefinition::findPortTypeOperation(const std::string& portTypeName,
                                                    const std::string& operationName) const {
    DataObjectPtr portType = findPortTypeElement(portTypeName);
    if (!portType) {
        notFound("PortType", portTypeName);
    }
    DataObjectPtr operation = findNamed(portType, "operation", operationName);
    if (!operation) {
        notFound("Operation", operationName);
    }
    // Both directions are required: an operation without an output element throws just as one
    // without an input does.
    const std::string inputType = findMessageType(operation, "input", operationName);
    const std::string outputType = findMessageType(operation, "output", operationName);
    WSDLOperation found;
    found.setOperationName(operationName);
    found.setInputType(inputType);
    found.setOutputType(outputType);
    return found;
}

std::string WSDLDefinition::findMessageType(DataObjectPtr operation, const char* direction,
                                            const std::string& operationName) const {
    DataObjectPtr param = child(operation, direction);
    if (!param) {
        // The direction becomes part of the error text, as in "Unable to find input of Operation
        // getQuote in the WSDL definition".
        notFound((std::string(direction) + " of Operation").c_str(), operationName);
    }
    const std::string messageName = textAt(param, "message");
    DataObjectPtr message = findMessageElement(messageName);
    if (!message) {
        notFound("message", messageName);
    }
    DataObjectList& parts = message->getList("part");
    // A message needs at least one part, and parts after the first are ignored. A first part
    // without an element attribute gives an empty type, not an error.
    if (parts.size() == 0 || !parts.getDataObject(0)) {
        notFound("part of message", messageName);
    }
    return textAt(parts.getDataObject(0), "element");
}

DataObjectPtr WSDLDefinition::findServiceElement(const std::string& name) const {
    // Service names come from the caller and are compared whole, whereas the three look-ups below
    // take qualified names and strip the prefix first.
    return findNamed(wsdlModel, "service", name);
}

void WSDLDefinition::setImportedDefinitions(DefinitionOfNamespace definitionOf) {
    this->definitionOf = std::move(definitionOf);
}

DataObjectPtr WSDLDefinition::findDescribed(const char* list, const std::string& localName,
                                            std::set<const WSDLDefinition*>& searched) const {
    searched.insert(this);
    if (DataObjectPtr found = findNamed(wsdlModel, list, localName)) {
        return found;
    }
    if (!definitionOf) {
        return DataObjectPtr();
    }
    DataObjectList& imports = wsdlModel->getList("import");
    for (unsigned int i = 0; i < imports.size(); ++i) {
        const WSDLDefinition* imported = definitionOf(textAt(imports.getDataObject(i), "namespace"));
        if (imported != nullptr && searched.count(imported) == 0) {
            if (DataObjectPtr found = imported->findDescribed(list, localName, searched)) {
                return found;
            }
        }
    }
    return DataObjectPtr();
}

DataObjectPtr WSDLDefinition::findBindingElement(const std::string& qname) const {
    std::set<const WSDLDefinition*> searched;
    return findDescribed("binding", localPart(qname), searched);
}

DataObjectPtr WSDLDefinition::findPortTypeElement(const std::string& qname) const {
    std::set<const WSDLDefinition*> searched;
    return findDescribed("portType", localPart(qname), searched);
}

DataObjectPtr WSDLDefinition::findMessageElement(const std::string& qname) const {
    std::set<const WSDLDefinition*> searched;
    return findDescribed("message", localPart(qname), searched);
}

} // namespace model
} // namespace sca
} // namespace orvane
