// Composite references calling a SOAP 1.1 service written with spyne, started on a loopback
// port: without WSDL (the default operation naming) and through the WSDL the service serves,
// beside a SOAP envelope schema.
#include "ModelAllocations.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeReference.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane::sca;

namespace {

namespace fs = std::filesystem;

size_t appendBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

std::string fetch(const std::string& url) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return body;
}

class SpyneInteropTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int out[2];
        ASSERT_EQ(0, pipe(out));
        server = fork();
        if (server == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl("/usr/bin/python3", "python3", ORVANE_WS_REF_TEST_SOURCE "/interop/spyne_quote_server.py",
                  nullptr);
            _exit(127);
        }
        close(out[1]);
        FILE* stream = fdopen(out[0], "r");
        char line[128] = {0};
        unsigned port = 0;
        if (fgets(line, sizeof line, stream) != nullptr) {
            std::sscanf(line, "PORT %u", &port);
        }
        fclose(stream);
        ASSERT_NE(0u, port) << "the spyne service did not start";
        const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";

        root = fs::path(ORVANE_WS_REF_TEST_DIR) / ("spyne-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "plain");
        fs::create_directories(root / "described");
        std::ofstream(root / "plain" / "Plain.composite")
            << "<composite xmlns='http://www.osoa.org/xmlns/sca/1.0' name='Plain'>"
               "<reference name='QuoteService'><binding.ws uri='" << address << "'/></reference>"
               "</composite>";
        std::ofstream(root / "described" / "Described.composite")
            << "<composite xmlns='http://www.osoa.org/xmlns/sca/1.0' name='Described'>"
               "<reference name='Quotes'>"
               "<binding.ws endpoint='QuoteService#wsdl.endpoint(QuoteService/Application)'/>"
               "</reference></composite>";
        std::string wsdl = fetch(address + "?wsdl");
        ASSERT_NE(std::string::npos, wsdl.find("getQuote")) << wsdl;
        std::ofstream(root / "described" / "quotes.wsdl") << wsdl;
        // A team's WSDL bundle often carries the SOAP envelope schema (Debian's xmltooling
        // ships one): the application's own Body type must not clash with the binding's.
        fs::copy_file("/usr/share/xml/xmltooling/soap-envelope.xsd",
                      root / "described" / "soap-envelope.xsd");

        setenv("ORVANE_SCACPP", ORVANE_WS_REF_TEST_INSTALL_ROOT, 1);
        setenv("OSTRAKC_HOME", ORVANE_WS_REF_TEST_DIR, 1);
        SCARuntime::setSystemRoot((root / "plain").string() + ";" + (root / "described").string());
        test::ModelAllocations modelAllocations;
        SCARuntime::getInstance()->getSystem();
    }
    static void TearDownTestSuite() {
        SCARuntime::releaseInstance();
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        fs::remove_all(root);
    }
    static ServiceWrapper* wrapperOf(const std::string& compositeName, const std::string& reference) {
        for (model::Composite* composite : SCARuntime::getInstance()->getSystem()->getIncludes()) {
            if (composite->getName() == compositeName) {
                auto* component =
                    dynamic_cast<model::CompositeReference*>(composite->findComponent(reference));
                if (component != nullptr) {
                    return component->getService()->getBinding()->getServiceWrapper();
                }
            }
        }
        ADD_FAILURE() << compositeName << "/" << reference << " not found";
        return nullptr;
    }

    static pid_t server;
    static fs::path root;
};

pid_t SpyneInteropTest::server = -1;
fs::path SpyneInteropTest::root;

TEST_F(SpyneInteropTest, WithoutWsdlTheDefaultOperationReachesTheService) {
    Operation operation("getQuote");
    std::string symbol = "IBM";
    operation.addParameter(&symbol);
    ServiceWrapper* wrapper = wrapperOf("Plain", "QuoteService");
    ASSERT_NE(nullptr, wrapper);
    wrapper->invoke(operation);
    ASSERT_EQ(Operation::PARAM_STRING, operation.getReturnType());
    EXPECT_EQ("123.5", *static_cast<std::string*>(operation.getReturnValue()));
}

TEST_F(SpyneInteropTest, ThroughTheServedWsdlRequestAndResponseAreTyped) {
    ServiceWrapper* wrapper = wrapperOf("Described", "Quotes");
    ASSERT_NE(nullptr, wrapper);
    Operation quote("getQuote");
    std::string symbol = "ACME";
    quote.addParameter(&symbol);
    wrapper->invoke(quote);
    ASSERT_EQ(Operation::PARAM_LONGDOUBLE, quote.getReturnType());
    EXPECT_EQ(7.25L, *static_cast<long double*>(quote.getReturnValue()));

    Operation describe("describe");
    int count = 3;
    describe.addParameter(&symbol);
    describe.addParameter(&count);
    wrapper->invoke(describe);
    ASSERT_EQ(Operation::PARAM_STRING, describe.getReturnType());
    EXPECT_EQ("ACME x 3", *static_cast<std::string*>(describe.getReturnValue()));
}

TEST_F(SpyneInteropTest, AComplexResultArrivesWithEveryValue) {
    ServiceWrapper* wrapper = wrapperOf("Described", "Quotes");
    ASSERT_NE(nullptr, wrapper);
    Operation trade("lastTrade");
    std::string symbol = "IBM";
    trade.addParameter(&symbol);
    wrapper->invoke(trade);
    ASSERT_EQ(Operation::PARAM_DATAOBJECT, trade.getReturnType());
    commonj::sdo::DataObjectPtr object =
        *static_cast<commonj::sdo::DataObjectPtr*>(trade.getReturnValue());
    ASSERT_TRUE(object);
    EXPECT_EQ("IBM", object->getString("symbol"));
    EXPECT_EQ("123456789012345.67", object->getString("price"));
    EXPECT_EQ("2026-12-31", object->getString("settled").substr(0, 10));
    commonj::sdo::DataObjectList& tags = object->getList("tags/string");
    ASSERT_EQ(2u, tags.size());
    EXPECT_EQ("a<b", tags.getString(0));
    EXPECT_EQ("c&d", tags.getString(1));
}

TEST_F(SpyneInteropTest, AnIntegerResultFailsTheCallerRatherThanReadAsItsInitialValue) {
    // spyne's Integer is xs:integer, which has no result form: a C++ caller waits for an int.
    ServiceWrapper* wrapper = wrapperOf("Described", "Quotes");
    ASSERT_NE(nullptr, wrapper);
    Operation volume("volume");
    std::string symbol = "IBM";
    volume.addParameter(&symbol);
    int slot = 0;
    volume.setReturnValue(&slot);
    try {
        wrapper->invoke(volume);
        ADD_FAILURE() << "the call succeeded with " << slot;
    } catch (const OrvaneRuntimeException& e) {
        EXPECT_STREQ("WSServiceInvocationException", e.getEClassName());
        EXPECT_NE(nullptr, std::strstr(e.getMessageText(), "BigIntegerType")) << e.getMessageText();
    }
}

} // namespace
