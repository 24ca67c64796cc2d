// WSDLTest: WSDL types, operation look-ups over real documents, WSDLOperation, WSDLInterface.
#include "LoaderTestSupport.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/ScaNamespace.h"
#include "orvane/sca/model/WSDLDefinition.h"
#include "orvane/sca/model/WSDLInterface.h"
#include "orvane/sca/model/WSDLOperation.h"
#include "orvane/sca/model/WSDLTypes.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/HelperProvider.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/XMLDocument.h"
#include "commonj/sdo/XMLHelper.h"
#include "commonj/sdo/XSDHelper.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orvane {
namespace sca {
namespace test {
namespace {

using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;
using commonj::sdo::HelperProvider;
using commonj::sdo::Type;
using model::WSDLDefinition;
using model::WSDLInterface;
using model::WSDLOperation;

// Checks the WSDL model against documents loaded from disk. The fixture defines the WSDL types in
// an XSD helper, and the data factory of that helper is then used to parse the test documents. A
// test passes the root object to a WSDLDefinition and compares the operations it finds, reached
// either through service, port and binding or through the port type alone. Look-ups return
// references, so several tests compare addresses to prove that a repeated look-up gives the same
// object. The interface and operation tests at the end need no document and do without the
// fixture.
class WSDLTest : public ::testing::Test {
protected:
    void SetUp() override {
        xsdHelper = HelperProvider::getXSDHelper();
        // The types have to be defined before a document is loaded, because loadWSDL parses with
        // the factory of this same helper.
        model::defineWSDLTypes(xsdHelper);
        factory = xsdHelper->getDataFactory();
    }

    // Builds an XML helper on the fixture's factory, so the parsed objects have the types defined
    // in SetUp. A missing root is recorded as a failure and still returned, since the fatal ASSERT
    // macros can't be used in a function that returns a value.
    DataObjectPtr loadWSDL(const std::string& file) {
        commonj::sdo::XMLHelperPtr xmlHelper = HelperProvider::getXMLHelper(factory);
        DataObjectPtr root = xmlHelper->loadFile(testData("wsdl/" + file))->getRootDataObject();
        EXPECT_TRUE(root) << file;
        return root;
    }

    commonj::sdo::XSDHelperPtr xsdHelper;
    DataFactoryPtr factory;
};

// Turns the outcome of a look-up into text that a table can hold. An empty port selects the
// two-argument form, in which the service parameter carries the port type name. Only
// SystemConfigurationException is caught; another exception escapes and fails the test.
std::string lookupError(WSDLDefinition& definition, const std::string& service,
                        const std::string& port, const std::string& operation) {
    try {
        if (port.empty()) {
            definition.findOperation(service, operation);
        } else {
            definition.findOperation(service, port, operation);
        }
    } catch (const SystemConfigurationException& e) {
        return e.getMessageText();
    }
    // This text matches none of the expected messages, so a look-up that succeeds by mistake shows
    // up as a mismatch.
    return "(found)";
}

TEST_F(WSDLTest, TypesOfTheVocabularies) {
    const Type& definitions = factory->getType(model::wsdlNamespace, "tDefinitions");
    EXPECT_STREQ("URI", definitions.getProperty("targetNamespace").getType().getName());
    EXPECT_TRUE(definitions.getProperty("service").isMany());
    EXPECT_TRUE(definitions.isOpenType()); // through tExtensibleDocumented
    const Type& service = factory->getType(model::wsdlNamespace, "tService");
    EXPECT_TRUE(service.getProperty("port").isMany());
    EXPECT_STREQ("tPort", service.getProperty("port").getType().getName());
    const Type& part = factory->getType(model::wsdlNamespace, "tPart");
    // The element and type attributes hold qualified names and must be marked as such, while name
    // is plain text. Checking both outcomes shows that the flag is set per property.
    EXPECT_TRUE(part.getProperty("element").getXMLInfo().isQName);
    EXPECT_TRUE(part.getProperty("type").getXMLInfo().isQName);
    EXPECT_FALSE(part.getProperty("name").getXMLInfo().isQName);
    EXPECT_STREQ("tExtensibleAttributesDocumented", part.getBaseType()->getName());

    const Type& address = factory->getType(model::wsdlSoap11Namespace, "tAddress");
    EXPECT_STREQ("tExtensibilityElement", address.getBaseType()->getName());
    // The right side is a std::string, so this compares characters and not the addresses of two C
    // strings.
    EXPECT_TRUE(factory->getType(model::wsdlSoap11Namespace, "RootType")
                    .getProperty("address")
                    .getType()
                    .getName() == std::string("tAddress"));
    // The look-up itself is the check here: the types have to exist, and nothing is asked about
    // their content.
    EXPECT_NO_THROW(factory->getType(model::wsdlHttpNamespace, "addressType"));
    EXPECT_NO_THROW(factory->getType(model::wsdlMimeNamespace, "multipartRelatedType"));

    // SOAP 1.2: no properties; open only where declared so or inherited from an open base.
    for (const char* name : {"RootType", "tAddress", "tBinding", "tBody",
                             "tExtensibilityElementOpenAttrs", "tFault", "tFaultRes", "tHeader",
                             "tHeaderFault", "tOperation", "tParts", "tStyleChoice", "useChoice"}) {
        SCOPED_TRACE(name);
        const Type& type = factory->getType(model::wsdlSoap12Namespace, name);
        // A type without a base gives null here, and its expected property count is then zero.
        const Type* base = type.getBaseType();
        // Comparing with the base's count, not with zero, lets a type pass when its only
        // properties are inherited ones.
        EXPECT_EQ(base != nullptr ? base->getProperties().size() : 0u, type.getProperties().size());
    }
    for (const char* name : {"tExtensibilityElementOpenAttrs", "tHeaderFault", "tAddress"}) {
        EXPECT_TRUE(factory->getType(model::wsdlSoap12Namespace, name).isOpenType()) << name;
    }
    for (const char* name : {"RootType", "tParts"}) {
        EXPECT_FALSE(factory->getType(model::wsdlSoap12Namespace, name).isOpenType()) << name;
    }
    // Style and use values are kept as text.
    EXPECT_TRUE(factory->getType(model::wsdlSoap11Namespace, "tStyleChoice").isDataType());
    EXPECT_TRUE(factory->getType(model::wsdlSoap11Namespace, "useChoice").isDataType());
}

TEST_F(WSDLTest, FindsOperationsThroughServicePortAndBinding) {
    WSDLDefinition definition(loadWSDL("services.wsdl"));
    EXPECT_EQ("http://ledger.example/wsdl", definition.getNamespace());

    struct Case {
        const char* port;
        const char* operation;
        const char* action;
        const char* endpoint;
        bool document;
        bool encoded;
        WSDLOperation::soapVersion version;
    } cases[] = {
        {"Soap", "balance", "urn:balance", "http://localhost:8080/ledger", true, false,
         WSDLOperation::SOAP11},
        // An RPC binding whose type carries a foreign prefix; encoded bodies.
        {"Rpc", "balance", "urn:rpc-balance", "http://localhost:8080/ledger-rpc", false, true,
         WSDLOperation::SOAP11},
        // A document-style operation inside an RPC binding.
        {"Rpc", "statement", "urn:statement", "http://localhost:8080/ledger-rpc", true, false,
         WSDLOperation::SOAP11},
        {"Soap12", "balance", "urn:balance12", "http://localhost:8080/ledger12", true, false,
         WSDLOperation::SOAP12},
        // Neither the binding nor its operation names a style: document.
        {"Plain", "balance", "urn:plain", "http://localhost:8080/ledger-plain", true, false,
         WSDLOperation::SOAP11},
        // No binding operation of that name: the starting values.
        {"Soap", "statement", "", "http://localhost:8080/ledger", true, false,
         WSDLOperation::SOAP11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + "/" + c.operation);
        const WSDLOperation& operation =
            definition.findOperation("LedgerService", c.port, c.operation);
        EXPECT_EQ(c.operation, operation.getOperationName());
        EXPECT_EQ(c.action, operation.getSoapAction());
        EXPECT_EQ(c.endpoint, operation.getEndpoint());
        EXPECT_EQ(c.document, operation.isDocumentStyle());
        EXPECT_EQ(c.document, operation.isWrappedStyle());
        EXPECT_EQ(c.encoded, operation.isEncoded());
        EXPECT_EQ(c.version, operation.getSoapVersion());
        EXPECT_EQ("http://ledger.example/types", operation.getInputTypeUri());
        EXPECT_EQ("balance", operation.getInputTypeName());
        EXPECT_EQ("http://ledger.example/types", operation.getOutputTypeUri());
        EXPECT_EQ("balanceResponse", operation.getOutputTypeName());
        EXPECT_EQ(&operation, &definition.findOperation("LedgerService", c.port, c.operation));
    }
}

// A binding may name the port type of a document its definitions import, whose messages
// the look-up then finds there too; without the imported documents it is not found.
TEST_F(WSDLTest, FindsWhatAnImportedDocumentDefines) {
    WSDLDefinition abstract(loadWSDL("split-abstract.wsdl"));
    WSDLDefinition concrete(loadWSDL("split-concrete.wsdl"));
    EXPECT_EQ(lookupError(concrete, "SplitLedger", "Soap", "balance"),
              "Unable to find PortType a:LedgerPortType in the WSDL definition");
    WSDLDefinition again(loadWSDL("split-concrete.wsdl"));
    again.setImportedDefinitions([&](const std::string& wsdlNamespace) {
        return wsdlNamespace == abstract.getNamespace() ? &abstract : nullptr;
    });
    const WSDLOperation& operation = again.findOperation("SplitLedger", "Soap", "balance");
    EXPECT_EQ("urn:split-balance", operation.getSoapAction());
    EXPECT_EQ("http://localhost:8080/split", operation.getEndpoint());
    EXPECT_EQ("http://ledger.example/types", operation.getInputTypeUri());
    EXPECT_EQ("balanceResponse", operation.getOutputTypeName());
    EXPECT_EQ(lookupError(again, "SplitLedger", "Soap", "nothing"),
              "Unable to find Operation nothing in the WSDL definition");
}

// Without a port there is no binding or address to read, so this form has to supply its own
// action, endpoint and style.
TEST_F(WSDLTest, FindsOperationsThroughThePortType) {
    WSDLDefinition definition(loadWSDL("services.wsdl"));
    const WSDLOperation& operation = definition.findOperation("LedgerPortType", "balance");
    EXPECT_EQ("http://ledger.example/wsdl#balance", operation.getSoapAction());
    EXPECT_EQ("", operation.getEndpoint());
    EXPECT_TRUE(operation.isDocumentStyle());
    EXPECT_TRUE(operation.isWrappedStyle());
    EXPECT_FALSE(operation.isEncoded());
    EXPECT_EQ(WSDLOperation::SOAP11, operation.getSoapVersion());
    EXPECT_EQ("balanceResponse", operation.getOutputTypeName());
    EXPECT_EQ(&operation, &definition.findOperation("LedgerPortType", "balance"));
    // A port type name written with a prefix has to find the operation as well.
    EXPECT_EQ("balance",
              definition.findOperation("any:LedgerPortType", "balance").getInputTypeName());
}

// Breaks the look-up at one link at a time, from the service down to the message, and expects the
// message to name that link. References such as t:MissingBinding are reported with their prefix,
// as written in the document.
TEST_F(WSDLTest, EachMissingPieceIsNamed) {
    WSDLDefinition definition(loadWSDL("services.wsdl"));
    struct Case {
        const char* service;
        const char* port; // empty: the port-type form
        const char* operation;
        const char* message;
    } cases[] = {
        {"Nope", "Soap", "balance", "Unable to find service Nope in the WSDL definition"},
        {"LedgerService", "Missing", "balance",
         "Unable to find port Missing in the WSDL definition"},
        {"LedgerService", "NoAddress", "balance",
         "Unable to find address of port NoAddress in the WSDL definition"},
        {"LedgerService", "Dangling", "balance",
         "Unable to find binding t:MissingBinding in the WSDL definition"},
        {"LedgerService", "Orphan", "balance",
         "Unable to find PortType t:MissingPortType in the WSDL definition"},
        {"LedgerService", "Soap", "absent",
         "Unable to find Operation absent in the WSDL definition"},
        {"LedgerService", "Soap", "notify",
         "Unable to find output of Operation notify in the WSDL definition"},
        {"LedgerService", "Soap", "empty",
         "Unable to find part of message t:noParts in the WSDL definition"},
        {"LedgerService", "Soap", "lost",
         "Unable to find message t:missingMessage in the WSDL definition"},
        {"NoSuchPortType", "", "balance",
         "Unable to find PortType NoSuchPortType in the WSDL definition"},
        {"LedgerPortType", "", "absent", "Unable to find Operation absent in the WSDL definition"},
        {"LedgerPortType", "", "notify",
         "Unable to find output of Operation notify in the WSDL definition"},
    };
    for (const Case& c : cases) {
        // Strings are compared in full, so a change in the wording of a message has to be made in
        // this table too.
        EXPECT_EQ(c.message, lookupError(definition, c.service, c.port, c.operation));
        // Failures are not cached.
        EXPECT_EQ(c.message, lookupError(definition, c.service, c.port, c.operation));
    }
}

TEST_F(WSDLTest, DocumentWithoutTargetNamespaceIsReported) {
    // The definition is built outside the try block: a document without a target namespace must
    // still be accepted, and only asking for the namespace may throw.
    WSDLDefinition definition(loadWSDL("no-namespace.wsdl"));
    try {
        definition.getNamespace();
        // Reached only when getNamespace returns normally, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const SystemConfigurationException& e) {
        EXPECT_STREQ("Unable to find targetNamespace in the WSDL definition", e.getMessageText());
    }
}

// Eight threads make 200 rounds of two look-ups, 3200 in all, on one definition. The look-ups use
// both forms, so both kinds of result are requested while other threads may be creating them.
TEST_F(WSDLTest, ConcurrentLookupsShareOneCachedOperation) {
    WSDLDefinition definition(loadWSDL("services.wsdl"));
    constexpr int threadCount = 8;
    // Thread t writes only elements 2t and 2t+1, for example 6 and 7 for thread 3. The vector has
    // its full size before the threads start and never reallocates, so the writes need no lock.
    std::vector<const WSDLOperation*> found(threadCount * 2, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The index is captured by value because the loop changes it while threads are already
        // running; the definition and the results are shared by reference and outlive the threads.
        threads.emplace_back([&definition, &found, t] {
            for (int i = 0; i < 200; ++i) {
                found[2 * t] = &definition.findOperation("LedgerService", "Soap", "balance");
                found[2 * t + 1] = &definition.findOperation("LedgerPortType", "statement");
            }
        });
    }
    // Joining must come before the results are read, as it makes the threads' writes visible here.
    // Destroying a thread that is still joinable would end the process.
    for (std::thread& thread : threads) {
        thread.join();
    }
    // An element keeps the pointer from its thread's last round, and thread 0 serves as the
    // reference for the others.
    for (int t = 0; t < threadCount; ++t) {
        EXPECT_EQ(found[0], found[2 * t]);
        EXPECT_EQ(found[1], found[2 * t + 1]);
    }
    EXPECT_EQ("urn:balance", found[0]->getSoapAction());
}

TEST(WSDLInterfaceTest, NamespaceAndPortTypeFromTheInterfaceText) {
    struct Case {
        const char* text;
        const char* namespaceURI;
        const char* name;
    } cases[] = {
        {"http://n/#wsdl.interface(Calc)", "http://n/", "Calc"},
        {"http://n/#wsdl.interface(abc)", "http://n/", "abc"},
        {"http://n/#wsdl.interface(ab)", "http://n/", ""},
        {"http://n/#wsdl.interface(Calc", "http://n/", ""},
        {"http://n/#wsdl.port(Calc)", "http://n/", ""},
        {"http://n/#", "http://n/", ""},
        {"http://n/", "http://n/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The two flags differ, so swapping remotable and conversational would fail the checks
        // below.
        WSDLInterface interface(c.text, true, false);
        EXPECT_EQ(c.namespaceURI, interface.getNamespaceURI());
        EXPECT_EQ(c.name, interface.getName());
        EXPECT_TRUE(interface.isRemotable());
        EXPECT_FALSE(interface.isConversational());
    }
    EXPECT_EQ(std::string(model::scaNamespace) + "#WSDLPortType", WSDLInterface::typeQName);
    // Compares addresses, so the type has to be returned as a reference to the static member. The
    // temporary interface lives until the end of the statement, long enough for the comparison.
    EXPECT_EQ(&WSDLInterface::typeQName, &WSDLInterface("x", false, true).getInterfaceType());
}

// A new operation starts as document style, wrapped, not encoded and SOAP 1.1, the values a
// look-up leaves in place when no binding overrides them.
TEST(WSDLOperationTest, DefaultsTypesAndCopies) {
    WSDLOperation operation;
    EXPECT_TRUE(operation.isDocumentStyle());
    EXPECT_TRUE(operation.isWrappedStyle());
    EXPECT_FALSE(operation.isEncoded());
    EXPECT_EQ(WSDLOperation::SOAP11, operation.getSoapVersion());
    EXPECT_EQ("", operation.getSoapAction());

    // The text is split at "#": "urn:types#add" gives the URI "urn:types" and the name "add". The
    // output type has no "#", so all of it is the name and the URI stays empty.
    operation.setInputType("urn:types#add");
    operation.setOutputType("addResponse");
    operation.setSoapVersion(WSDLOperation::SOAP12);
    EXPECT_EQ("urn:types", operation.getInputTypeUri());
    EXPECT_EQ("add", operation.getInputTypeName());
    EXPECT_EQ("", operation.getOutputTypeUri());
    EXPECT_EQ("addResponse", operation.getOutputTypeName());

    // Copy construction and assignment are separate functions, so both are exercised and then held
    // to the same checks.
    WSDLOperation copy(operation);
    WSDLOperation assigned;
    assigned = operation;
    for (const WSDLOperation* other : {&copy, &assigned}) {
        EXPECT_EQ("add", other->getInputTypeName());
        EXPECT_EQ(WSDLOperation::SOAP12, other->getSoapVersion());
    }
}

} // namespace
} // namespace test
} // namespace sca
} // namespace orvane
