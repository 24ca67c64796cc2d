// WSDL documents read through the real WSDL 1.1 and SOAP binding schemas, as users have them:
// extension elements are open content typed through the SOAP binding namespace, part elements
// are qualified names, and a save keeps the document.
#include "commonj/sdo/SDO.h"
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

XMLHelperPtr wsdlHelper() {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->defineFile(realSchema("WSDL/wsdl.xsd"));
    xsd->defineFile(realSchema("WSDL/wsdl-soap.xsd"));
    EXPECT_EQ(0u, xsd->getErrorCount()) << xsd->getErrorMessage(0);
    return HelperProvider::getXMLHelper(xsd->getDataFactory());
}

} // namespace

TEST(XmlWsdl, ExtensionElementsAndQualifiedPartsThroughTheRealSchema) {
    XMLHelperPtr xml = wsdlHelper();
    XMLDocumentPtr doc = xml->loadFile(dataPath("service.wsdl"));
    DataObjectPtr definitions = doc->getRootDataObject();
    ASSERT_TRUE(definitions);
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        ADD_FAILURE() << xml->getErrorMessage(i);
    }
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
    std::ifstream in(dataPath("service.wsdl"));
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ("", roundTripChanges(xml, text.str(), &saved)) << saved;
}

TEST(XmlWsdl, Soap12ExtensionElementsAreTypedOnlyWhenTheirRootTypeDeclaresThem) {
    const char* SOAP12 = "http://schemas.xmlsoap.org/wsdl/soap12/";
    XMLHelperPtr xml = wsdlHelper();
    DataFactoryPtr f = xml->getDataFactory();
    const std::string wsdl = "<wsdl:definitions xmlns:wsdl='http://schemas.xmlsoap.org/wsdl/' "
                             "xmlns:s12='http://schemas.xmlsoap.org/wsdl/soap12/'>"
                             "<wsdl:binding name='b' type='wsdl:pt'><wsdl:operation name='add'>"
                             "<s12:operation soapAction='urn:add' style='document'/>"
                             "</wsdl:operation></wsdl:binding></wsdl:definitions>";

    // Without a RootType property the element is an open object, listed, of no SOAP 1.2 type.
    DataObjectPtr open =
        xml->load(wsdl)->getRootDataObject()->getDataObject("binding[1]/operation[1]");
    ASSERT_TRUE(open);
    EXPECT_EQ(Type::OpenDataObjectType, open->getInstanceProperty("operation").getTypeEnum());
    EXPECT_EQ("urn:add", open->getString("operation[1]/soapAction"));

    // Declared in the namespace's RootType, it gets its type; its attributes are open content.
    f->addType(SOAP12, "RootType");
    f->addType(SOAP12, "tOperation", false, true);
    f->setBaseType(SOAP12, "tOperation", WSDL, "tExtensibilityElement");
    f->addPropertyToType(SOAP12, "RootType", "operation", SOAP12, "tOperation");
    XMLHelperPtr typed = HelperProvider::getXMLHelper(f);
    DataObjectPtr operation =
        typed->load(wsdl)->getRootDataObject()->getDataObject("binding[1]/operation[1]");
    ASSERT_TRUE(operation);
    EXPECT_STREQ(SOAP12, operation->getDataObject("operation[1]")->getType().getURI());
    EXPECT_EQ("urn:add", operation->getString("operation[1]/soapAction"));
    EXPECT_EQ("document", operation->getString("operation[1]/style"));
}
