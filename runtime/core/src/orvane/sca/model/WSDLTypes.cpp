// WSDLTypes: the type tables of the WSDL vocabulary and the order in which they are defined.
#include "orvane/sca/model/WSDLTypes.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/TypeDefinitions.h"
#include "commonj/sdo/XSDHelper.h"

#include <vector>

namespace orvane {
namespace sca {
namespace model {

// Fills a data factory with the types needed to read WSDL documents and their SOAP, HTTP and MIME
// extensions as data objects. Constant tables, one per namespace, list types and properties, and
// defineWSDLTypes at the end walks them. In each namespace the types are created first and only
// then given bases and properties, because rows refer freely to types listed further down. The
// WSDL namespace has to come first, since the extension tables derive types from its
// tExtensibilityElement. Its tPart is the one type that goes through the XSD helper instead of the
// factory.
const char* const wsdlNamespace = "http://schemas.xmlsoap.org/wsdl/";
const char* const wsdlSoap11Namespace = "http://schemas.xmlsoap.org/wsdl/soap/";
const char* const wsdlSoap12Namespace = "http://schemas.xmlsoap.org/wsdl/soap12/";
const char* const wsdlHttpNamespace = "http://schemas.xmlsoap.org/wsdl/http/";
const char* const wsdlMimeNamespace = "http://schemas.xmlsoap.org/wsdl/mime/";

namespace {

using commonj::sdo::DataFactoryPtr;

const char* const sdo = commonj::sdo::Type::SDOTypeNamespaceURI;
const char* const wsdl = wsdlNamespace;
const char* const soap = wsdlSoap11Namespace;
const char* const soap12 = wsdlSoap12Namespace;
const char* const http = wsdlHttpNamespace;
const char* const mime = wsdlMimeNamespace;

// One type to create. addType uses the name and the flags, while the base is applied later by
// completeTypes. The three flags after the name are plain bools in a fixed order, so a swapped
// pair still compiles.
struct TypeRow {
    const char* name;
    // A sequenced type keeps the order of mixed text and elements. Only tDocumentation needs it
    // here, as its content is free text with markup.
    bool sequenced;
    // An open type accepts properties that no row declares. This is how extension elements, such
    // as a SOAP address inside a WSDL port, can be held.
    bool open;
    bool abstract;
    // completeTypes tests only baseUri, so baseName has to be set whenever baseUri is.
    const char* baseUri; // null: no base
    const char* baseName;
    // The style and use choices are attribute values ("document", "literal", ...): data types
    // deriving from String, so that the texts the look-ups read are kept.
    bool dataType = false;
};

// One property to add. The owner is given by local name only and is looked up in the namespace of
// the vocabulary that holds the row. The property's own type carries its namespace, as it may lie
// elsewhere: soap tAddress has a location of the sdo type URI.
struct PropertyRow {
    const char* type;
    const char* name;
    const char* propertyTypeUri;
    const char* propertyTypeName;
    // True for elements that may repeat, which then read as a list: a tDefinitions has many
    // message entries, but one targetNamespace.
    bool many;
};

// The namespace's types in definition order, and its properties grouped by type in that
// order (RootType first).
struct Vocabulary {
    // The namespace in which all types of this table are defined, and in which the owners named by
    // its property rows are found.
    const char* uri;
    std::vector<TypeRow> types;
    std::vector<PropertyRow> properties;
};

// The WSDL 1.1 core. The tPart row is more than a table entry: defineWSDLTypes searches for that
// name to split the list, so renaming or removing it would leave the types after it undefined.
// tPart has no property rows, since defineWsdlPart supplies them. Most types take their
// documentation property from tDocumented, through one of the two abstract tExtensible bases.
const Vocabulary& wsdlVocabulary() {
    // Built on the first call and kept until the program exits, so the returned reference and
    // pointers to it stay valid.
    static const Vocabulary vocabulary{
        wsdl,
        {
            {"RootType", false, false, false, nullptr, nullptr},
            {"tBinding", false, true, false, nullptr, nullptr},
            {"tBindingOperation", false, false, false, wsdl, "tExtensibleDocumented"},
            {"tBindingOperationFault", false, false, false, wsdl, "tExtensibleDocumented"},
            {"tBindingOperationMessage", false, false, false, wsdl, "tExtensibleDocumented"},
            {"tDefinitions", false, false, false, wsdl, "tExtensibleDocumented"},
            {"tDocumentation", true, true, false, nullptr, nullptr},
            {"tDocumented", false, false, false, nullptr, nullptr},
            {"tExtensibilityElement", false, false, true, nullptr, nullptr},
            {"tExtensibleAttributesDocumented", false, true, true, wsdl, "tDocumented"},
            {"tExtensibleDocumented", false, true, true, wsdl, "tDocumented"},
            {"tFault", false, false, false, wsdl, "tExtensibleAttributesDocumented"},
            {"tImport", false, false, false, wsdl, "tExtensibleAttributesDocumented"},
            {"tMessage", false, false, false, wsdl, "tExtensibleDocumented"},
            {"tOperation", false, false, false, wsdl, "tExtensibleDocumented"},
            {"tParam", false, false, false, wsdl, "tExtensibleAttributesDocumented"},
            {"tPart", false, false, false, wsdl, "tExtensibleAttributesDocumented"},
            {"tPort", false, false, false, wsdl, "tExtensibleDocumented"},
            {"tPortType", false, false, false, wsdl, "tExtensibleAttributesDocumented"},
            {"tService", false, false, false, wsdl, "tExtensibleDocumented"},
            {"tTypes", false, false, false, wsdl, "tExtensibleDocumented"},
        },
        {
            {"RootType", "definitions", wsdl, "tDefinitions", false},
            {"RootType", "import", wsdl, "tImport", false},
            {"RootType", "types", wsdl, "tTypes", false},
            {"RootType", "message", wsdl, "tMessage", false},
            {"RootType", "portType", wsdl, "tPortType", false},
            {"RootType", "binding", wsdl, "tBinding", false},
            {"RootType", "service", wsdl, "tService", false},
            {"RootType", "input", wsdl, "tParam", false},
            {"RootType", "output", wsdl, "tParam", false},
            {"RootType", "fault", wsdl, "tFault", true},
            {"RootType", "output", wsdl, "tParam", false},
            {"RootType", "input", wsdl, "tParam", false},
            {"RootType", "fault", wsdl, "tFault", true},
            {"RootType", "arrayType", sdo, "String", false},
            {"RootType", "required", sdo, "Boolean", false},
            {"tBinding", "operation", wsdl, "tBindingOperation", true},
            {"tBinding", "name", sdo, "String", false},
            {"tBinding", "type", sdo, "URI", false},
            {"tBindingOperation", "input", wsdl, "tBindingOperationMessage", false},
            {"tBindingOperation", "output", wsdl, "tBindingOperationMessage", false},
            {"tBindingOperation", "fault", wsdl, "tBindingOperationFault", true},
            {"tBindingOperation", "name", sdo, "String", false},
            {"tBindingOperationFault", "name", sdo, "String", false},
            {"tBindingOperationMessage", "name", sdo, "String", false},
            {"tDefinitions", "import", wsdl, "tImport", true},
            {"tDefinitions", "types", wsdl, "tTypes", true},
            {"tDefinitions", "message", wsdl, "tMessage", true},
            {"tDefinitions", "portType", wsdl, "tPortType", true},
            {"tDefinitions", "binding", wsdl, "tBinding", true},
            {"tDefinitions", "service", wsdl, "tService", true},
            {"tDefinitions", "targetNamespace", sdo, "URI", false},
            {"tDefinitions", "name", sdo, "String", false},
            {"tDocumented", "documentation", wsdl, "tDocumentation", false},
            {"tExtensibilityElement", "required", sdo, "Boolean", false},
            {"tFault", "name", sdo, "String", false},
            {"tFault", "message", sdo, "URI", false},
            {"tImport", "namespace", sdo, "URI", false},
            {"tImport", "location", sdo, "URI", false},
            {"tMessage", "part", wsdl, "tPart", true},
            {"tMessage", "name", sdo, "String", false},
            {"tOperation", "input", wsdl, "tParam", false},
            {"tOperation", "output", wsdl, "tParam", false},
            {"tOperation", "fault", wsdl, "tFault", true},
            {"tOperation", "name", sdo, "String", false},
            {"tOperation", "parameterOrder", sdo, "String", false},
            {"tParam", "name", sdo, "String", false},
            {"tParam", "message", sdo, "URI", false},
            // tPart's properties come from its type definition.
            {"tPort", "name", sdo, "String", false},
            {"tPort", "binding", sdo, "URI", false},
            {"tPortType", "operation", wsdl, "tOperation", true},
            {"tPortType", "name", sdo, "String", false},
            {"tService", "port", wsdl, "tPort", true},
            {"tService", "name", sdo, "String", false},
        }};
    return vocabulary;
}

// The SOAP 1.1 extensions. Bases can form a chain inside the table: tFault derives from tFaultRes,
// that from tBody, and that from the WSDL tExtensibilityElement. The tFault row stands above its
// base, which works only because all rows are created before the first base is set. The two choice
// types at the end set the seventh value, dataType, which other rows leave at false.
const Vocabulary& soap11Vocabulary() {
    static const Vocabulary vocabulary{
        soap,
        {
            {"RootType", false, false, false, nullptr, nullptr},
            {"encodingStyle", false, false, false, nullptr, nullptr},
            {"tAddress", false, false, false, wsdl, "tExtensibilityElement"},
            {"tBinding", false, false, false, wsdl, "tExtensibilityElement"},
            {"tBody", false, false, false, wsdl, "tExtensibilityElement"},
            {"tFault", false, false, false, soap, "tFaultRes"},
            {"tFaultRes", false, false, true, soap, "tBody"},
            {"tHeader", false, false, false, wsdl, "tExtensibilityElement"},
            {"tHeaderFault", false, false, false, nullptr, nullptr},
            {"tOperation", false, false, false, wsdl, "tExtensibilityElement"},
            {"tStyleChoice", false, false, false, sdo, "String", true},
            {"useChoice", false, false, false, sdo, "String", true},
        },
        {
            {"RootType", "binding", soap, "tBinding", false},
            {"RootType", "operation", soap, "tOperation", false},
            {"RootType", "body", soap, "tBody", false},
            {"RootType", "encodingStyle", soap, "encodingStyle", false},
            {"RootType", "use", soap, "useChoice", false},
            {"RootType", "namespace", sdo, "URI", false},
            {"RootType", "fault", soap, "tFault", false},
            {"RootType", "header", soap, "tHeader", false},
            {"RootType", "message", sdo, "URI", false},
            {"RootType", "part", sdo, "String", false},
            {"RootType", "use", soap, "useChoice", false},
            {"RootType", "encodingStyle", soap, "encodingStyle", false},
            {"RootType", "namespace", sdo, "URI", false},
            {"RootType", "headerfault", soap, "tHeaderFault", false},
            {"RootType", "address", soap, "tAddress", false},
            {"tAddress", "location", sdo, "URI", false},
            {"tBinding", "transport", sdo, "URI", false},
            {"tBinding", "style", soap, "tStyleChoice", false},
            {"tBody", "parts", sdo, "String", false},
            {"tBody", "encodingStyle", soap, "encodingStyle", false},
            {"tBody", "use", soap, "useChoice", false},
            {"tBody", "namespace", sdo, "URI", false},
            {"tFault", "name", sdo, "String", false},
            {"tFaultRes", "required", sdo, "Boolean", false},
            {"tFaultRes", "parts", sdo, "String", false},
            {"tFaultRes", "encodingStyle", soap, "encodingStyle", false},
            {"tFaultRes", "use", soap, "useChoice", false},
            {"tFaultRes", "namespace", sdo, "URI", false},
            {"tHeader", "headerfault", soap, "tHeaderFault", true},
            {"tHeader", "message", sdo, "URI", false},
            {"tHeader", "part", sdo, "String", false},
            {"tHeader", "use", soap, "useChoice", false},
            {"tHeader", "encodingStyle", soap, "encodingStyle", false},
            {"tHeader", "namespace", sdo, "URI", false},
            {"tHeaderFault", "message", sdo, "URI", false},
            {"tHeaderFault", "part", sdo, "String", false},
            {"tHeaderFault", "use", soap, "useChoice", false},
            {"tHeaderFault", "encodingStyle", soap, "encodingStyle", false},
            {"tHeaderFault", "namespace", sdo, "URI", false},
            {"tOperation", "soapAction", sdo, "URI", false},
            {"tOperation", "style", soap, "tStyleChoice", false},
        }};
    return vocabulary;
}

// The HTTP binding extensions. urlEncoded and urlReplacement have neither base nor properties: the
// presence of the element is all they tell.
const Vocabulary& httpVocabulary() {
    static const Vocabulary vocabulary{
        http,
        {
            {"RootType", false, false, false, nullptr, nullptr},
            {"addressType", false, false, false, wsdl, "tExtensibilityElement"},
            {"bindingType", false, false, false, wsdl, "tExtensibilityElement"},
            {"operationType", false, false, false, wsdl, "tExtensibilityElement"},
            {"urlEncoded", false, false, false, nullptr, nullptr},
            {"urlReplacement", false, false, false, nullptr, nullptr},
        },
        {
            {"RootType", "address", http, "addressType", false},
            {"RootType", "binding", http, "bindingType", false},
            {"RootType", "operation", http, "operationType", false},
            {"RootType", "urlEncoded", http, "urlEncoded", false},
            {"RootType", "urlReplacement", http, "urlReplacement", false},
            {"addressType", "location", sdo, "URI", false},
            {"bindingType", "verb", sdo, "String", false},
            {"operationType", "location", sdo, "URI", false},
        }};
    return vocabulary;
}

// The MIME binding extensions. The tPart here is a different type from the WSDL one. It is created
// from its row like its neighbours, because the special path for tPart applies to the WSDL table
// alone.
const Vocabulary& mimeVocabulary() {
    static const Vocabulary vocabulary{
        mime,
        {
            {"RootType", false, false, false, nullptr, nullptr},
            {"contentType", false, false, false, wsdl, "tExtensibilityElement"},
            {"multipartRelatedType", false, false, false, wsdl, "tExtensibilityElement"},
            {"tMimeXml", false, false, false, wsdl, "tExtensibilityElement"},
            {"tPart", false, true, false, nullptr, nullptr},
        },
        {
            {"RootType", "content", mime, "contentType", false},
            {"RootType", "multipartRelated", mime, "multipartRelatedType", false},
            {"RootType", "mimeXml", mime, "tMimeXml", false},
            {"contentType", "type", sdo, "String", false},
            {"contentType", "part", sdo, "String", false},
            {"multipartRelatedType", "part", mime, "tPart", true},
            {"tMimeXml", "part", sdo, "String", false},
            {"tPart", "name", sdo, "String", false},
        }};
    return vocabulary;
}

// The SOAP 1.2 extensions. Unlike in SOAP 1.1, the elements derive from
// tExtensibilityElementOpenAttrs, an open type placed between them and the WSDL
// tExtensibilityElement. Its row comes after three types that use it as base, so here too creation
// has to be finished before bases are set.
const Vocabulary& soap12Vocabulary() {
    static const Vocabulary vocabulary{
        soap12,
        {
            {"RootType", false, false, false, nullptr, nullptr},
            {"tAddress", false, false, false, soap12, "tExtensibilityElementOpenAttrs"},
            {"tBinding", false, false, false, soap12, "tExtensibilityElementOpenAttrs"},
            {"tBody", false, false, false, soap12, "tExtensibilityElementOpenAttrs"},
            {"tExtensibilityElementOpenAttrs", false, true, false, wsdl, "tExtensibilityElement"},
            {"tFault", false, false, false, soap12, "tFaultRes"},
            {"tFaultRes", false, false, true, soap12, "tBody"},
            {"tHeader", false, false, false, soap12, "tExtensibilityElementOpenAttrs"},
            {"tHeaderFault", false, true, false, nullptr, nullptr},
            {"tOperation", false, false, false, soap12, "tExtensibilityElementOpenAttrs"},
            {"tParts", false, false, false, nullptr, nullptr},
            {"tStyleChoice", false, false, false, sdo, "String", true},
            {"useChoice", false, false, false, sdo, "String", true},
        },
        {}};
    return vocabulary;
}

// Creates the bare type only. The base in the row is left alone at this point, because it may name
// a type that does not exist yet.
void addType(const DataFactoryPtr& factory, const char* uri, const TypeRow& type) {
    factory->addType(uri, type.name, type.sequenced, type.open, type.abstract, type.dataType);
}

// The two fixed flags make each property writable and contained in its owner, so that a nested
// element belongs to the object of its parent element.
void addProperty(const DataFactoryPtr& factory, const char* uri, const PropertyRow& property) {
    factory->addPropertyToType(uri, property.type, property.name, property.propertyTypeUri,
                               property.propertyTypeName, property.many, false, true);
}

void addProperties(const DataFactoryPtr& factory, const Vocabulary& vocabulary,
                   const std::string& typeName) {
    // Scans the whole list and keeps table order, so rows of one type are added in the order in
    // which they are written. A type without rows, such as tTypes, simply gets nothing.
    for (const PropertyRow& property : vocabulary.properties) {
        if (typeName == property.type) {
            addProperty(factory, vocabulary.uri, property);
        }
    }
}

// RootType's properties, then type by type its base and its own properties.
void completeTypes(const DataFactoryPtr& factory, const Vocabulary& vocabulary) {
    // Needs every type of the namespace to exist, since both bases and property types are given by
    // name. RootType stands for the document level: its properties are the elements that may
    // appear on their own, such as definitions.
    addProperties(factory, vocabulary, "RootType");
    for (const TypeRow& type : vocabulary.types) {
        // The final false says that the type extends its base instead of restricting it. The WSDL
        // tPart passes through here as well: its base is set once more to the same type that its
        // definition names, and no property rows match it.
        if (type.baseUri != nullptr) {
            factory->setBaseType(vocabulary.uri, type.name, type.baseUri, type.baseName, false);
        }
        // RootType was served before the loop; without this test its properties would be added a
        // second time. Wrapping the literal in a string makes the test compare characters, not
        // pointers.
        if (std::string("RootType") != type.name) {
            addProperties(factory, vocabulary, type.name);
        }
    }
}

// tPart through a type definition: element and type are qualified names.
void defineWsdlPart(const commonj::sdo::XSDHelperPtr& xsdHelper) {
    // The plain addProperty call has no way to mark a value as a qualified name, which is why this
    // type takes another route. The helper has to belong to the same factory as the other types,
    // because the part property of tMessage refers to this type.
    commonj::sdo::TypeDefinition part;
    part.setUri(wsdl);
    part.setName("tPart");
    // The parent's row stands before tPart in the table, so it has already been created when this
    // definition is handed over.
    part.setParentType(wsdl, "tExtensibleAttributesDocumented", false);
    // One object is reused for three properties. Whatever is not set again carries over, so the
    // String type and the containment set for name also hold for element and type.
    commonj::sdo::PropertyDefinition property;
    property.setName("name");
    property.setLocalName("name");
    property.setType(sdo, "String");
    property.setIsContainment(true);
    part.addPropertyDefinition(property);
    property.setName("element");
    property.setLocalName("element");
    // Switched on only after name has been added, and still on when type is added below. Moved
    // further up, it would mark name as a qualified name too.
    property.setIsQName(true);
    part.addPropertyDefinition(property);
    property.setName("type");
    property.setLocalName("type");
    part.addPropertyDefinition(property);
    commonj::sdo::TypeDefinitions definitions;
    definitions.addTypeDefinition(part);
    xsdHelper->defineTypes(definitions);
}

} // namespace

// Runs in a strict order: the WSDL types, their bases and properties, then each extension
// namespace. The helper is used at once, so it must not be null. An exception stops the run where
// it occurs, with the earlier definitions already made.
void defineWSDLTypes(commonj::sdo::XSDHelperPtr xsdHelper) {
    DataFactoryPtr factory = xsdHelper->getDataFactory();

    const Vocabulary& wsdlTypes = wsdlVocabulary();
    // Creates the 16 rows from RootType to tParam and stops at tPart, which must not be created
    // from its row.
    for (const TypeRow& type : wsdlTypes.types) {
        if (std::string("tPart") == type.name) {
            break;
        }
        addType(factory, wsdl, type);
    }
    defineWsdlPart(xsdHelper);
    // Second pass over the same table for the four rows after tPart, tPort to tTypes. Together the
    // two passes keep the table's order with tPart in its place.
    bool afterPart = false;
    for (const TypeRow& type : wsdlTypes.types) {
        if (afterPart) {
            addType(factory, wsdl, type);
        }
        // Updated after the test above, not before it. On the tPart row the flag is still false,
        // so that row is skipped, and the next one, tPort, is the first to be added.
        afterPart = afterPart || std::string("tPart") == type.name;
    }
    // Possible only now that all WSDL types exist. For example, tBindingOperation derives from
    // tExtensibleDocumented, which is listed eight rows further down.
    completeTypes(factory, wsdlTypes);

    // These four refer only to themselves, to the WSDL types and to the sdo types, never to each
    // other. Their order among themselves is therefore free, but all must follow the WSDL block.
    // The pointers lead to static tables and outlive the loop.
    for (const Vocabulary* vocabulary :
         {&soap11Vocabulary(), &httpVocabulary(), &mimeVocabulary(), &soap12Vocabulary()}) {
        for (const TypeRow& type : vocabulary->types) {
            addType(factory, vocabulary->uri, type);
        }
        completeTypes(factory, *vocabulary);
    }
}

} // namespace model
} // namespace sca
} // namespace orvane
