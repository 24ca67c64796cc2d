// WSDL documents read through a vocabulary defined in code: extension elements are found
// through the "RootType" of the SOAP binding namespace, part elements are qualified names.
#include "commonj/sdo/SDO.h"
#include "test_xml_support.h"

#include <gtest/gtest.h>

using namespace commonj::sdo;
using sdo_xml_test::dataPath;
using sdo_xml_test::difference;

namespace {

// Defines a WSDL and SOAP binding vocabulary through the data factory and reads WSDL documents
// with it. Each test fills the factory of an XSD helper, then obtains an XML helper on that same
// factory, so loading sees the types just defined. One test reads a fixture file, checks values by
// path and compares the graph with its saved and reloaded form. The other loads the same text
// twice, before and after a SOAP 1.2 element is declared, to show what the declaration changes.
const char* const WSDL = "http://schemas.xmlsoap.org/wsdl/";
const char* const SOAP = "http://schemas.xmlsoap.org/wsdl/soap/";
const char* const SDO = Type::SDOTypeNamespaceURI;

// The part of the WSDL 1.1 and SOAP binding vocabulary that service.wsdl uses, defined the way
// the runtime's loader defines it: no schema, no XML details beyond the qualified names.
void defineWsdlVocabulary(const XSDHelperPtr& xsd) {
    // The types go into the factory that belongs to the passed helper, so callers must build their
    // XML helper from that factory to use them.
    DataFactoryPtr f = xsd->getDataFactory();
    // Type names are registered before anything refers to them, because the later calls name their
    // types by URI and name: the types property of tDefinitions, for example, needs tTypes. tPart
    // is missing here since it is built from a TypeDefinition below.
    for (const char* name :
         {"RootType", "tDefinitions", "tTypes", "tMessage", "tPortType", "tOperation", "tParam",
          "tBindingOperation", "tBindingOperationMessage", "tService", "tPort"}) {
        f->addType(WSDL, name);
    }
    // tBinding is not in the loop that derives types from tExtensibleDocumented, so it gets the
    // open flag itself. Without it the SOAP binding element would have no place, as no declared
    // property of tBinding takes it.
    f->addType(WSDL, "tBinding", false, true);
    f->addType(WSDL, "tDocumented");
    // Open and abstract: it serves as a base that lets derived types accept elements they do not
    // declare.
    f->addType(WSDL, "tExtensibleDocumented", false, true, true);
    f->addType(WSDL, "tExtensibilityElement", false, false, true);
    f->setBaseType(WSDL, "tExtensibleDocumented", WSDL, "tDocumented");
    TypeDefinitions definitions;
    TypeDefinition part;
    part.setUri(WSDL);
    part.setName("tPart");
    part.setParentType(WSDL, "tExtensibleDocumented");
    PropertyDefinition property;
    property.setName("name");
    property.setType(SDO, "String");
    property.setIsContainment(true);
    part.addPropertyDefinition(property);
    // The same definition object is changed and added again, so the String type and the
    // containment flag carry over from "name"; the name and the QName flag are what change.
    property.setName("element");
    // The QName flag makes the loader resolve the prefix: the tests expect the element attribute
    // of a part as "urn:test:calc#add", namespace and local name joined by "#".
    property.setIsQName(true);
    part.addPropertyDefinition(property);
    definitions.addTypeDefinition(part);
    xsd->defineTypes(definitions);

    // The properties of a namespace's RootType stand for its global elements, so this one gives
    // the document element its type.
    f->addPropertyToType(WSDL, "RootType", "definitions", WSDL, "tDefinitions");
    for (const char* name :
         {"tDefinitions", "tTypes", "tMessage", "tPortType", "tOperation", "tBindingOperation",
          "tService", "tPort", "tParam", "tBindingOperationMessage"}) {
        // Deriving from the open base is what lets a port hold a SOAP address and the types
        // element hold schemas, neither of which is declared as a property.
        f->setBaseType(WSDL, name, WSDL, "tExtensibleDocumented");
    }
    // The trailing true makes the property many-valued, so paths index it, as in
    // message[2]/part[1]. Properties without it, such as input and output, are stepped through by
    // name alone.
    f->addPropertyToType(WSDL, "tDefinitions", "types", WSDL, "tTypes", true);
    f->addPropertyToType(WSDL, "tDefinitions", "message", WSDL, "tMessage", true);
    f->addPropertyToType(WSDL, "tDefinitions", "portType", WSDL, "tPortType", true);
    f->addPropertyToType(WSDL, "tDefinitions", "binding", WSDL, "tBinding", true);
    f->addPropertyToType(WSDL, "tDefinitions", "service", WSDL, "tService", true);
    f->addPropertyToType(WSDL, "tDefinitions", "targetNamespace", SDO, "URI");
    f->addPropertyToType(WSDL, "tDefinitions", "name", SDO, "String");
    f->addPropertyToType(WSDL, "tMessage", "part", WSDL, "tPart", true);
    f->addPropertyToType(WSDL, "tMessage", "name", SDO, "String");
    f->addPropertyToType(WSDL, "tPortType", "operation", WSDL, "tOperation", true);
    f->addPropertyToType(WSDL, "tPortType", "name", SDO, "String");
    f->addPropertyToType(WSDL, "tOperation", "input", WSDL, "tParam");
    f->addPropertyToType(WSDL, "tOperation", "output", WSDL, "tParam");
    f->addPropertyToType(WSDL, "tOperation", "name", SDO, "String");
    // A plain URI without the QName flag, so the text keeps its prefix and reads back as
    // "tns:addRequest".
    f->addPropertyToType(WSDL, "tParam", "message", SDO, "URI");
    f->addPropertyToType(WSDL, "tBinding", "operation", WSDL, "tBindingOperation", true);
    f->addPropertyToType(WSDL, "tBinding", "name", SDO, "String");
    f->addPropertyToType(WSDL, "tBinding", "type", SDO, "URI");
    f->addPropertyToType(WSDL, "tBindingOperation", "input", WSDL, "tBindingOperationMessage");
    f->addPropertyToType(WSDL, "tBindingOperation", "output", WSDL, "tBindingOperationMessage");
    f->addPropertyToType(WSDL, "tBindingOperation", "name", SDO, "String");
    f->addPropertyToType(WSDL, "tService", "port", WSDL, "tPort", true);
    f->addPropertyToType(WSDL, "tService", "name", SDO, "String");
    f->addPropertyToType(WSDL, "tPort", "name", SDO, "String");
    f->addPropertyToType(WSDL, "tPort", "binding", SDO, "URI");

    for (const char* name : {"RootType", "tAddress", "tBinding", "tBody", "tOperation"}) {
        f->addType(SOAP, name);
    }
    for (const char* name : {"address", "binding", "operation", "body"}) {
        // Raises the first letter and prefixes a "t", so "address" gives "tAddress". The names
        // must start with a lower-case ASCII letter and match a type added in the loop above.
        std::string type = std::string("t") + static_cast<char>(name[0] - 'a' + 'A') + (name + 1);
        f->addPropertyToType(SOAP, "RootType", name, SOAP, type);
    }
    for (const char* name : {"tAddress", "tBinding", "tBody", "tOperation"}) {
        f->setBaseType(SOAP, name, WSDL, "tExtensibilityElement");
    }
    f->addPropertyToType(SOAP, "tAddress", "location", SDO, "URI");
    f->addPropertyToType(SOAP, "tBinding", "transport", SDO, "URI");
    // The style and use choices are data types deriving from String, as in the runtime's
    // vocabulary, so that their texts are kept.
    f->addType(SOAP, "tStyleChoice", false, false, false, true);
    f->addType(SOAP, "useChoice", false, false, false, true);
    f->setBaseType(SOAP, "tStyleChoice", SDO, "String");
    f->setBaseType(SOAP, "useChoice", SDO, "String");
    f->addPropertyToType(SOAP, "tBinding", "style", SOAP, "tStyleChoice");
    f->addPropertyToType(SOAP, "tBody", "use", SOAP, "useChoice");
    f->addPropertyToType(SOAP, "tOperation", "soapAction", SDO, "URI");
    f->addPropertyToType(SOAP, "tOperation", "style", SOAP, "tStyleChoice");
}

} // namespace

// Follows one document from file to typed objects and back: the checks go from the root to the
// port, the binding and the messages, and end with a save and reload.
TEST(XmlWsdl, ExtensionElementsAndQualifiedPartsThroughTheVocabulary) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    defineWsdlVocabulary(xsd);
    XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
    XMLDocumentPtr doc = xml->loadFile(dataPath("service.wsdl"));
    DataObjectPtr definitions = doc->getRootDataObject();
    // Stops the test here on a null root, which the checks below would dereference.
    ASSERT_TRUE(definitions);
    // Parser messages are recorded as failures without ending the test, so the value checks still
    // run and show what the messages affected.
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        ADD_FAILURE() << xml->getErrorMessage(i);
    }
    EXPECT_EQ("urn:test:calc", definitions->getString("targetNamespace"));
    EXPECT_EQ("Calculator", definitions->getString("name"));

    // Positions in these paths start at 1, unlike the 0-based indexes of the lists and sequences.
    DataObjectPtr port = definitions->getDataObject("service[1]/port[1]");
    EXPECT_EQ("tns:CalculatorBinding", port->getString("binding"));
    EXPECT_EQ("http://127.0.0.1:9090/calc", port->getString("address/location"));
    EXPECT_STREQ(SOAP, port->getDataObject("address")->getType().getURI());

    DataObjectPtr binding = definitions->getDataObject("binding[1]");
    // Two elements named binding are involved: the object is the WSDL one, and the first path step
    // leads to the SOAP one inside it, which holds the style.
    EXPECT_EQ("document", binding->getString("binding/style"));
    DataObjectPtr operation = binding->getDataObject("operation[1]");
    EXPECT_EQ("add", operation->getString("name"));
    EXPECT_EQ("urn:test:calc#add", operation->getString("operation/soapAction"));
    EXPECT_EQ("document", operation->getString("operation/style"));
    EXPECT_EQ("literal", operation->getString("input/body/use"));

    // Unlike the port's binding above, this value is resolved to its namespace, because the
    // element property is flagged as a QName.
    EXPECT_EQ("urn:test:calc#add", definitions->getString("message[1]/part[1]/element"));
    EXPECT_EQ("urn:test:calc#addResponse", definitions->getString("message[2]/part[1]/element"));
    EXPECT_EQ("tns:addRequest", definitions->getString("portType[1]/operation[1]/input/message"));

    // The embedded schemas are open content of the types element.
    EXPECT_EQ(2u, definitions->getList("types[1]/schema").size());

    std::string saved = xml->save(doc, 2);
    DataObjectPtr again = xml->load(saved)->getRootDataObject();
    // An empty string means the reloaded graph has the same types, set properties, values and
    // sequences; on a mismatch the saved text is printed too.
    EXPECT_EQ("", difference(definitions, again)) << saved;
}

TEST(XmlWsdl, Soap12ExtensionElementsAreTypedOnlyWhenTheirRootTypeDeclaresThem) {
    const char* SOAP12 = "http://schemas.xmlsoap.org/wsdl/soap12/";
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    defineWsdlVocabulary(xsd);
    DataFactoryPtr f = xsd->getDataFactory();
    // The RootType exists but has no operation property yet, which is the state the first load
    // needs.
    f->addType(SOAP12, "RootType");
    // Open, so that tOperation, which derives from it and declares no properties of its own, can
    // still take soapAction and style.
    f->addType(SOAP12, "tExtensibilityElementOpenAttrs", false, true);
    f->setBaseType(SOAP12, "tExtensibilityElementOpenAttrs", WSDL, "tExtensibilityElement");
    f->addType(SOAP12, "tOperation");
    f->setBaseType(SOAP12, "tOperation", SOAP12, "tExtensibilityElementOpenAttrs");
    XMLHelperPtr xml = HelperProvider::getXMLHelper(f);
    const std::string wsdl = "<wsdl:definitions xmlns:wsdl='http://schemas.xmlsoap.org/wsdl/' "
                             "xmlns:s12='http://schemas.xmlsoap.org/wsdl/soap12/'>"
                             "<wsdl:binding name='b'><wsdl:operation name='add'>"
                             "<s12:operation soapAction='urn:add' style='document'/>"
                             "</wsdl:operation></wsdl:binding></wsdl:definitions>";

    // Without a RootType property the element is an open object, listed, of no SOAP 1.2 type.
    DataObjectPtr open =
        xml->load(wsdl)->getRootDataObject()->getDataObject("binding[1]/operation[1]");
    EXPECT_EQ(Type::OpenDataObjectType, open->getInstanceProperty("operation").getTypeEnum());
    EXPECT_EQ("urn:add", open->getString("operation[1]/soapAction"));

    // Declared in the namespace's RootType, it gets its type; its attributes are open content.
    f->addPropertyToType(SOAP12, "RootType", "operation", SOAP12, "tOperation");
    // Obtained after the property was added and on the same factory, so this load finds the
    // operation element in the RootType.
    XMLHelperPtr typed = HelperProvider::getXMLHelper(f);
    DataObjectPtr operation =
        typed->load(wsdl)->getRootDataObject()->getDataObject("binding[1]/operation[1]");
    // The type now comes from the SOAP 1.2 namespace.
    EXPECT_STREQ(SOAP12, operation->getDataObject("operation")->getType().getURI());
    EXPECT_EQ("urn:add", operation->getString("operation/soapAction"));
    EXPECT_EQ("document", operation->getString("operation/style"));
}
