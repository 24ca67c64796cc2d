// WSDLDefinition: one WSDL document of a composite and the operations looked up in it.
#ifndef ORVANE_SCA_MODEL_WSDLDEFINITION_H
#define ORVANE_SCA_MODEL_WSDLDEFINITION_H

#include "orvane/sca/model/WSDLOperation.h"

#include "commonj/sdo/RefCountingPointer.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace orvane {
namespace sca {
namespace model {

// Look-ups may come from several threads at once; the operation cache is guarded by a mutex.
// A returned operation stays valid as long as the definition (entries are never removed).
// Every failed look-up throws SystemConfigurationException "Unable to find <what> <name> in
// the WSDL definition" and leaves the cache unchanged.
class WSDLDefinition {
public:
    // Keeps a reference to the root data object (the definitions element) and the name of the
    // file it was read from (empty for a document that comes from no file).
    explicit WSDLDefinition(commonj::sdo::DataObjectPtr wsdlModel, std::string fileName = "");
    WSDLDefinition(const WSDLDefinition&) = delete;
    WSDLDefinition& operator=(const WSDLDefinition&) = delete;
    virtual ~WSDLDefinition();

    // The file the document was read from, or empty.
    const std::string& getFileName() const;

    // The document's targetNamespace; throws SystemConfigurationException when it has none.
    std::string getNamespace() const;

    // The operation of the service's port, with the SOAP details of the port's binding.
    const WSDLOperation& findOperation(const std::string& serviceName, const std::string& portName,
                                       const std::string& operationName);
    // The operation of the port type, as document/literal wrapped SOAP 1.1 with the action
    // "<targetNamespace>#<operation>" and no endpoint.
    const WSDLOperation& findOperation(const std::string& portTypeName,
                                       const std::string& operationName);

    // The root data object of the document.
    commonj::sdo::DataObjectPtr getWSDLModel() const;

    // The definition of a namespace, or null: how the document reaches those it imports
    // (wsdl:import), whose bindings, port types and messages its look-ups also search. Set
    // before the first look-up; without it only the document itself is searched.
    using DefinitionOfNamespace = std::function<WSDLDefinition*(const std::string& wsdlNamespace)>;
    void setImportedDefinitions(DefinitionOfNamespace definitionOf);

private:
    // Each returns the first element whose name matches, or null; the qualified-name forms
    // compare the text after the last ":" and search the imported documents after this one.
    commonj::sdo::DataObjectPtr findServiceElement(const std::string& name) const;
    commonj::sdo::DataObjectPtr findBindingElement(const std::string& qname) const;
    commonj::sdo::DataObjectPtr findPortTypeElement(const std::string& qname) const;
    commonj::sdo::DataObjectPtr findMessageElement(const std::string& qname) const;
    // The first element of the definitions' list of that local name, here or in a document
    // imported from here (directly or not); searched marks the documents already searched.
    commonj::sdo::DataObjectPtr findDescribed(const char* list, const std::string& localName,
                                              std::set<const WSDLDefinition*>& searched) const;

    // The port type's operation with its name and the element types of its input and output
    // messages; every other detail is the default. Throws like the public look-ups.
    WSDLOperation findPortTypeOperation(const std::string& portTypeName,
                                        const std::string& operationName) const;

    // The element type of the first part of the message named at path of the operation.
    std::string findMessageType(commonj::sdo::DataObjectPtr operation, const char* direction,
                                const std::string& operationName) const;

    commonj::sdo::DataObjectPtr wsdlModel;
    std::string fileName;
    DefinitionOfNamespace definitionOf;
    std::map<std::string, WSDLOperation> operationMap;
    std::mutex operationMapMutex;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
