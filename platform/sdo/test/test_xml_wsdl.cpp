// WSDL documents read through the real WSDL 1.1 and SOAP binding schemas, as users have them,
// and through the vocabulary the runtime's loader defines in code (WSDLTypes): extension
// elements are open content or typed through their namespace's RootType, part elements are
// qualified names, and a save keeps the document.
#include "commonj/sdo/SDO.h"
#include "orvane/sca/model/WSDLTypes.h"
#include "test_xml_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace commonj::sdo;
using sdo_xml_test::dataPath;
using sdo_xml_test::realSchema;
using sdo_xml_test::roundTripChanges;

namespace {

const char* const WSDL = "http://schemas.xmlsoap.org/wsdl/";
const char* const SOAP = "http://schemas.xmlsoap.org/wsdl/soap/";
const char* const SOAP12 = "http://schemas.xmlsoap.org/wsdl/soap12/";

XMLHelperPtr wsdlHelper() {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->defineFile(realSchema("WSDL/wsdl.xsd"));
    xsd->defineFile(realSchema("WSDL/wsdl-soap.xsd"));
    EXPECT_EQ(0u, xsd->getErrorCount()) << xsd->getErrorMessage(0);
    return HelperProvider::getXMLHelper(xsd->getDataFactory());
}

// The types the runtime reads WSDL files with, from the runtime itself.
XMLHelperPtr runtimeWsdlHelper() {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    orvane::sca::model::defineWSDLTypes(xsd);
    return HelperProvider::getXMLHelper(xsd->getDataFactory());
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void expectNoErrors(const XMLHelperPtr& xml) {
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        ADD_FAILURE() << xml->getErrorMessage(i);
    }
}

} // namespace

TEST(XmlWsdl, ExtensionElementsAndQualifiedPartsThroughTheRealSchema) {
    XMLHelperPtr xml = wsdlHelper();
    XMLDocumentPtr doc = xml->loadFile(dataPath("service.wsdl"));
    DataObjectPtr definitions = doc->getRootDataObject();
    ASSERT_TRUE(definitions);
    expectNoErrors(xml);
    EXPECT_STREQ(WSDL, definitions->getType().getURI());
    EXPECT_EQ("urn:test:calc", definitions->getString("targetNamespace"));
    EXPECT_EQ("Calculator", definitions->getString("name"));

    DataObjectPtr port = definitions->getDataObject("service[1]/port[1]");
    EXPECT_EQ("urn:test:calc#CalculatorBinding", port->getString("binding"));
    EXPECT_EQ("http://127.0.0.1:9090/calc", port->getString("address[1]/location"));
    EXPECT_STREQ(SOAP, port->getDataObject("address[1]")->getType().getURI());

    DataObjectPtr binding = definitions->getDataObject("binding[1]");
    EXPECT_EQ("document", binding->getString("binding[1]/style"));
    DataObjectPtr operation = binding->getDataObject("operation[1]");
    EXPECT_EQ("add", operation->getString("name"));
    EXPECT_EQ("urn:test:calc#add", operation->getString("operation[1]/soapAction"));
    EXPECT_EQ("literal", operation->getString("input/body[1]/use"));

    EXPECT_EQ("urn:test:calc#add", definitions->getString("message[1]/part[1]/element"));
    EXPECT_EQ("urn:test:calc#addResponse", definitions->getString("message[2]/part[1]/element"));
    EXPECT_EQ("urn:test:calc#addRequest",
              definitions->getString("portType[1]/operation[1]/input[1]/message"));

    // The embedded schemas are open content of the types element.
    EXPECT_EQ(2u, definitions->getList("types[1]/schema").size());

    std::string saved;
    EXPECT_EQ("", roundTripChanges(xml, fileText(dataPath("service.wsdl")), &saved)) << saved;
}

TEST(XmlWsdl, TheRuntimesVocabularyReadsWhatItsLoaderLooksUp) {
    XMLHelperPtr xml = runtimeWsdlHelper();
    DataObjectPtr definitions = xml->loadFile(dataPath("service.wsdl"))->getRootDataObject();
    ASSERT_TRUE(definitions);
    expectNoErrors(xml);
    EXPECT_STREQ(WSDL, definitions->getType().getURI());
    EXPECT_EQ("urn:test:calc", definitions->getString("targetNamespace"));

    // References between the definitions are URIs there: their text is kept as written.
    DataObjectPtr port = definitions->getDataObject("service[1]/port[1]");
    EXPECT_EQ("tns:CalculatorBinding", port->getString("binding"));
    EXPECT_STREQ(SOAP, port->getDataObject("address")->getType().getURI());
    EXPECT_EQ("http://127.0.0.1:9090/calc", port->getString("address/location"));

    DataObjectPtr binding = definitions->getDataObject("binding[1]");
    EXPECT_EQ("tns:CalculatorPortType", binding->getString("type"));
    EXPECT_EQ("document", binding->getString("binding/style"));
    DataObjectPtr operation = binding->getDataObject("operation[1]");
    EXPECT_EQ("urn:test:calc#add", operation->getString("operation/soapAction"));
    EXPECT_EQ("document", operation->getString("operation/style"));
    EXPECT_EQ("literal", operation->getString("input/body/use"));
    EXPECT_EQ("tns:addRequest", definitions->getString("portType[1]/operation[1]/input/message"));
    // A part's element is a qualified name.
    EXPECT_EQ("urn:test:calc#add", definitions->getString("message[1]/part[1]/element"));
    // Types defined in code carry no XML form, so a save of this graph writes their properties
    // as unqualified elements (XMLHelper says so); the runtime only reads WSDL files.
}

TEST(XmlWsdl, Soap12ExtensionElementsAreTypedOnlyWhenTheirRootTypeDeclaresThem) {
    XMLHelperPtr xml = runtimeWsdlHelper();
    DataFactoryPtr f = xml->getDataFactory();
    const std::string wsdl = "<wsdl:definitions xmlns:wsdl='http://schemas.xmlsoap.org/wsdl/' "
                             "xmlns:s12='http://schemas.xmlsoap.org/wsdl/soap12/'>"
                             "<wsdl:binding name='b' type='wsdl:pt'><wsdl:operation name='add'>"
                             "<s12:operation soapAction='urn:add' style='document'/>"
                             "</wsdl:operation></wsdl:binding></wsdl:definitions>";

    // The runtime's SOAP 1.2 RootType declares no elements: the element is an open object,
    // listed, of no SOAP 1.2 type.
    DataObjectPtr open =
        xml->load(wsdl)->getRootDataObject()->getDataObject("binding[1]/operation[1]");
    ASSERT_TRUE(open);
    expectNoErrors(xml);
    EXPECT_EQ(Type::OpenDataObjectType, open->getInstanceProperty("operation").getTypeEnum());
    EXPECT_EQ("urn:add", open->getString("operation[1]/soapAction"));

    // Declared in the namespace's RootType, it gets its type; its attributes are open content.
    f->addPropertyToType(SOAP12, "RootType", "operation", SOAP12, "tOperation");
    XMLHelperPtr typed = HelperProvider::getXMLHelper(f);
    DataObjectPtr operation =
        typed->load(wsdl)->getRootDataObject()->getDataObject("binding[1]/operation[1]");
    ASSERT_TRUE(operation);
    EXPECT_STREQ(SOAP12, operation->getDataObject("operation[1]")->getType().getURI());
    EXPECT_EQ("urn:add", operation->getString("operation[1]/soapAction"));
    EXPECT_EQ("document", operation->getString("operation[1]/style"));
}
