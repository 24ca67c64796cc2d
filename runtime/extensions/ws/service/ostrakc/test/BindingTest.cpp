// Tests of the web-service binding: endpoint parsing, the binding element, and the type keys.
#include "orvane/sca/ws/WSReferenceBinding.h"
#include "orvane/sca/ws/WSReferenceBindingExtension.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvane {
namespace sca {
namespace ws {
namespace {

using commonj::sdo::DataObjectPtr;

struct EndpointCase {
    const char* endpoint;
    const char* wsdlNamespace;
    const char* service;
    const char* port;
};

TEST(WSReferenceBindingTest, EndpointGivesNamespaceServiceAndPort) {
    const EndpointCase cases[] = {
        {"urn:calc", "urn:calc", "", ""},
        {"urn:calc#wsdl.endpoint(CalculatorService/CalculatorPort)", "urn:calc",
         "CalculatorService", "CalculatorPort"},
        {"urn:calc#wsdl.endpoint(CalculatorService)", "urn:calc", "CalculatorService", ""},
        {"urn:calc#wsdl.endpoint(CalculatorService/)", "urn:calc", "CalculatorService", ""},
        {"urn:calc#wsdl.endpoint(ab)", "urn:calc", "", ""},
        {"urn:calc#wsdl.endpoint(abc)", "urn:calc", "abc", ""},
        {"urn:calc#wsdl.endpoint(CalculatorService", "urn:calc", "", ""},
        {"urn:calc#", "urn:calc", "", ""},
        {"urn:calc#wsdl.binding(X)", "urn:calc", "", ""},
        {"urn:calc#wsdl.endpoint(S1/P1/X)", "urn:calc", "S1", "P1/X"},
        {"urn:calc#wsdl.endpoint(S1/P1)#x", "urn:calc", "S1", "P1"},
        {"#wsdl.endpoint(S1/P1)", "", "S1", "P1"},
        {"", "", "", ""},
    };
    for (const EndpointCase& c : cases) {
        SCOPED_TRACE(c.endpoint);
        WSReferenceBinding binding(nullptr, "uri", c.endpoint, "soap");
        EXPECT_EQ(binding.getEndpoint(), c.endpoint);
        EXPECT_EQ(binding.getWSDLNamespaceURL(), c.wsdlNamespace);
        EXPECT_EQ(binding.getServiceName(), c.service);
        EXPECT_EQ(binding.getPortName(), c.port);
        EXPECT_EQ(binding.getSOAPBinding(), "soap");
        EXPECT_EQ(binding.getURI(), "uri");
        EXPECT_EQ(binding.getServiceProxy(), nullptr);
    }
}

// Binding elements read through the SCA schema and the extension's schema, as the loader
// reads them from composites.
class BindingElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        helper = commonj::sdo::HelperProvider::getXSDHelper();
        ASSERT_NE(helper->defineFile(ORVANE_WS_TEST_INSTALL_ROOT "/xsd/sca.xsd"), nullptr);
        ASSERT_NE(helper->defineFile(ORVANE_WS_TEST_INSTALL_ROOT "/extensions/ws/xsd/ws.xsd"),
                  nullptr);
        xml = commonj::sdo::HelperProvider::getXMLHelper(helper->getDataFactory());
    }

    // The first binding of the composite's first service.
    DataObjectPtr bindingOf(const std::string& serviceContent) {
        const std::string text =
            "<composite xmlns='http://www.osoa.org/xmlns/sca/1.0' "
            "xmlns:other='urn:other' name='c'><service name='S'>" +
            serviceContent + "</service></composite>";
        commonj::sdo::XMLDocumentPtr document = xml->load(text);
        return document->getRootDataObject()->getList("service").getDataObject(0)->getList(
            "binding").getDataObject(0);
    }

    commonj::sdo::XSDHelperPtr helper;
    commonj::sdo::XMLHelperPtr xml;
    WSReferenceBindingExtension extension;
};

TEST_F(BindingElementTest, ReadsUriEndpointAndFirstSoapBinding) {
    DataObjectPtr element = bindingOf(
        "<binding.ws uri='http://host/x' endpoint='urn:calc#wsdl.endpoint(S/P)'>"
        "<soapbinding>first</soapbinding><soapbinding>second</soapbinding></binding.ws>");
    std::unique_ptr<model::ReferenceBinding> made(
        extension.getReferenceBinding(nullptr, nullptr, element));
    auto* binding = dynamic_cast<WSReferenceBinding*>(made.get());
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->getURI(), "http://host/x");
    EXPECT_EQ(binding->getWSDLNamespaceURL(), "urn:calc");
    EXPECT_EQ(binding->getServiceName(), "S");
    EXPECT_EQ(binding->getPortName(), "P");
    EXPECT_EQ(binding->getSOAPBinding(), "first");
    EXPECT_EQ(binding->getType(), extension.getExtensionType());
}

TEST_F(BindingElementTest, AnEmptyElementGivesEmptyFields) {
    std::unique_ptr<model::ReferenceBinding> made(
        extension.getReferenceBinding(nullptr, nullptr, bindingOf("<binding.ws/>")));
    auto* binding = dynamic_cast<WSReferenceBinding*>(made.get());
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->getURI(), "");
    EXPECT_EQ(binding->getEndpoint(), "");
    EXPECT_EQ(binding->getWSDLNamespaceURL(), "");
    EXPECT_EQ(binding->getServiceName(), "");
    EXPECT_EQ(binding->getSOAPBinding(), "");
}

TEST_F(BindingElementTest, OnlyTheTypeNameIsCompared) {
    // A type named WebServiceBinding in another namespace is accepted; another name is not.
    commonj::sdo::DataFactoryPtr factory = helper->getDataFactory();
    factory->addType("urn:other", "WebServiceBinding");
    factory->addType("urn:other", "JmsBinding");
    for (const char* name : {"uri", "endpoint"}) {
        factory->addPropertyToType("urn:other", "WebServiceBinding", name, "commonj.sdo",
                                   "String");
    }
    factory->addPropertyToType("urn:other", "WebServiceBinding", "soapbinding", "commonj.sdo",
                               "String", true);
    DataObjectPtr foreign = factory->create("urn:other", "WebServiceBinding");
    foreign->setCString("endpoint", "urn:x");
    std::unique_ptr<model::ReferenceBinding> made(
        extension.getReferenceBinding(nullptr, nullptr, foreign));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<WSReferenceBinding*>(made.get())->getWSDLNamespaceURL(), "urn:x");
    EXPECT_EQ(extension.getReferenceBinding(nullptr, nullptr,
                                            factory->create("urn:other", "JmsBinding")),
              nullptr);
}

TEST(WSReferenceBindingExtensionTest, NameAndKey) {
    WSReferenceBindingExtension extension;
    EXPECT_EQ(extension.getExtensionName(), "ws");
    EXPECT_EQ(extension.getExtensionType(), "http://www.osoa.org/xmlns/sca/1.0#WebServiceBinding");
    EXPECT_EQ(WSReferenceBinding(nullptr, "", "", "").getType(), extension.getExtensionType());
}

} // namespace
} // namespace ws
} // namespace sca
} // namespace orvane
