// Composite references with binding.ws calling a probe service on a loopback server: address
// and SOAP version choice, the default operation, declared and open requests, the return
// value table, and every failure a caller can meet.
#include "CapturingLogWriter.h"
#include "ModelAllocations.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeReference.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/ws/WSServiceBinding.h"

#include "commonj/sdo/SDO.h"

#include <ostrak/ostrak_engine.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

using namespace orvane::sca;
using commonj::sdo::DataObjectPtr;

namespace {

namespace fs = std::filesystem;

// A loopback listener that answers every connection with fixed bytes, or never answers.
class RawServer {
public:
    explicit RawServer(std::string reply, bool silent = false)
        : reply(std::move(reply)), silent(silent) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 8);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { serve(); });
    }
    ~RawServer() {
        stopping = true;
        shutdown(listener, SHUT_RDWR);
        close(listener);
        worker.join();
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port) + "/ostrak/services/ProbeService";
    }

private:
    void serve() {
        for (;;) {
            int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            char buffer[4096];
            if (recv(connection, buffer, sizeof buffer, 0) > 0 && !silent) {
                send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            while (silent && !stopping) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            close(connection);
        }
    }
    std::string reply;
    bool silent;
    std::atomic<bool> stopping{false};
    int listener = -1;
    unsigned port = 0;
    std::thread worker;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::string::size_type at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

unsigned closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class ReferenceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        env = ostrak_env_create_all(ORVANE_WS_REF_TEST_DIR "/probe_server.log", OSTRAK_LOG_LEVEL_INFO);
        ostrak_http_server_options_t options;
        ostrak_http_server_options_init(&options);
        options.port = 0;
        options.threads = 4;
        server = ostrak_http_server_create(env, ORVANE_WS_REF_TEST_REPOSITORY, &options);
        ASSERT_NE(nullptr, server);
        ASSERT_EQ(OSTRAK_SUCCESS, ostrak_http_server_start(env, server));
        const std::string base =
            "http://127.0.0.1:" + std::to_string(ostrak_http_server_get_port(env, server)) +
            "/ostrak/services/";
        silent = new RawServer("", true);
        garbage = new RawServer("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 9\r\n"
                                "Connection: close\r\n\r\n<not xml");
        restartablePort = closedPort();

        // Each test runs in a process of its own, possibly at the same time as others.
        root = fs::path(ORVANE_WS_REF_TEST_DIR) / ("app-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* name : {"RefTest.composite", "probe.wsdl"}) {
            std::string text = readFile(fs::path(ORVANE_WS_REF_TEST_DATA) / (std::string(name) + ".in"));
            replaceAll(text, "@PROBE@", base + "ProbeService");
            replaceAll(text, "@NOSERVICE@", base + "NoSuchService");
            replaceAll(text, "@CLOSED@",
                       "http://127.0.0.1:" + std::to_string(closedPort()) + "/ostrak/services/ProbeService");
            replaceAll(text, "@SILENT@", silent->url());
            replaceAll(text, "@GARBAGE@", garbage->url());
            replaceAll(text, "@RESTARTABLE@", "http://127.0.0.1:" + std::to_string(restartablePort) +
                                                  "/ostrak/services/ProbeService");
            std::ofstream(root / name) << text;
        }
        fs::copy_file(fs::path(ORVANE_WS_REF_TEST_DATA) / "types.xsd", root / "types.xsd");

        setenv("ORVANE_SCACPP", ORVANE_WS_REF_TEST_INSTALL_ROOT, 1);
        setenv("OSTRAKC_HOME", ORVANE_WS_REF_TEST_DIR, 1);
        unsetenv("ORVANE_SCACPP_WS_TIMEOUT");
        SCARuntime::setSystemRoot(root.string());
        test::ModelAllocations modelAllocations;
        composite = SCARuntime::getInstance()->getSystem()->getIncludes().at(0);
    }
    static void TearDownTestSuite() {
        SCARuntime::releaseInstance();
        fs::remove_all(root);
        delete silent;
        delete garbage;
        ostrak_http_server_free(env, server);
        ostrak_env_free(env);
    }

    static ServiceWrapper* wrapperOf(const std::string& reference) {
        auto* component = dynamic_cast<model::CompositeReference*>(composite->findComponent(reference));
        EXPECT_NE(nullptr, component) << reference;
        return component->getService()->getBinding()->getServiceWrapper();
    }
    // Calls the operation through the reference and returns the failure's class and message
    // ("" when the call succeeded).
    static std::string failureOf(const std::string& reference, Operation& operation) {
        try {
            wrapperOf(reference)->invoke(operation);
        } catch (const OrvaneRuntimeException& e) {
            return std::string(e.getEClassName()) + ": " + e.getMessageText();
        }
        return "";
    }

    static ostrak_env_t* env;
    static ostrak_http_server_t* server;
    static RawServer* silent;
    static RawServer* garbage;
    static unsigned restartablePort;
    static fs::path root;
    static model::Composite* composite;
};

ostrak_env_t* ReferenceTest::env = nullptr;
ostrak_http_server_t* ReferenceTest::server = nullptr;
RawServer* ReferenceTest::silent = nullptr;
RawServer* ReferenceTest::garbage = nullptr;
unsigned ReferenceTest::restartablePort = 0;
fs::path ReferenceTest::root;
model::Composite* ReferenceTest::composite = nullptr;

TEST_F(ReferenceTest, TheBindingKeepsWhatItsElementSays) {
    auto* binding = dynamic_cast<ws::WSServiceBinding*>(
        dynamic_cast<model::CompositeReference*>(composite->findComponent("ByWsdl"))
            ->getService()
            ->getBinding());
    ASSERT_NE(nullptr, binding);
    EXPECT_EQ("urn:probe", binding->getWSDLNamespaceURL());
    EXPECT_EQ("ProbeService", binding->getServiceName());
    EXPECT_EQ("ProbeSoap11Port", binding->getPortName());
    EXPECT_EQ("", binding->getURI());
    EXPECT_EQ(binding->getServiceWrapper(), binding->getServiceWrapper());
    auto* silentBinding = dynamic_cast<ws::WSServiceBinding*>(
        dynamic_cast<model::CompositeReference*>(composite->findComponent("Silent"))
            ->getService()
            ->getBinding());
    EXPECT_EQ(1, silentBinding->getTimeoutSeconds());
}

TEST_F(ReferenceTest, DefaultOperationCarriesTheReferenceNamespaceActionAndSoap11) {
    Operation operation("version");
    wrapperOf("Types")->invoke(operation);
    ASSERT_EQ(Operation::PARAM_STRING, operation.getReturnType());
    EXPECT_EQ("1", *static_cast<std::string*>(operation.getReturnValue()));
}

TEST_F(ReferenceTest, SoapBindingOneTwoSelectsSoap12) {
    Operation operation("version");
    wrapperOf("Soap12")->invoke(operation);
    ASSERT_EQ(Operation::PARAM_STRING, operation.getReturnType());
    EXPECT_EQ("2", *static_cast<std::string*>(operation.getReturnValue()));
}

TEST_F(ReferenceTest, WsdlPortGivesAddressVersionAndDeclaredRequest) {
    for (const char* reference : {"ByWsdl", "ByWsdl12", "UriOverWsdl", "ByInterface"}) {
        Operation operation("echo");
        std::string text = std::string("through ") + reference;
        operation.addParameter(&text);
        EXPECT_EQ("", failureOf(reference, operation)) << reference;
        ASSERT_EQ(Operation::PARAM_STRING, operation.getReturnType()) << reference;
        EXPECT_EQ(text, *static_cast<std::string*>(operation.getReturnValue()));
    }
}

TEST_F(ReferenceTest, OpenRequestCarriesParametersAsParamOneTwoInOrder) {
    test::CapturedLog log(3);
    Operation operation("add");
    int first = 7;
    std::string second = "x";
    operation.addParameter(&first);
    operation.addParameter(&second);
    wrapperOf("Open")->invoke(operation);
    ASSERT_EQ(Operation::PARAM_STRING, operation.getReturnType());
    EXPECT_EQ("7", *static_cast<std::string*>(operation.getReturnValue()));
    std::string sent;
    for (const std::string& message : log.messagesAt(3)) {
        if (message.find("Sending this OM node in XML") == 0) {
            sent = message;
        }
    }
    auto one = sent.find("param1>7<");
    auto two = sent.find("param2>x<");
    EXPECT_NE(std::string::npos, one) << sent;
    EXPECT_NE(std::string::npos, two) << sent;
    EXPECT_LT(one, two) << sent;
    EXPECT_NE(std::string::npos, sent.find("xmlns:ns1=\"Open\"")) << sent;
}

TEST_F(ReferenceTest, ReturnValuesFollowTheSdoTypeOfTheResponse) {
    {
        Operation operation("boolProbe");
        bool value = true;
        operation.addParameter(&value);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_BOOL, operation.getReturnType());
        EXPECT_TRUE(*static_cast<bool*>(operation.getReturnValue()));
    }
    {
        Operation operation("byteProbe");
        short value = 7;
        operation.addParameter(&value);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_CHAR, operation.getReturnType());
        EXPECT_EQ(7, *static_cast<char*>(operation.getReturnValue()));
    }
    {
        Operation operation("shortProbe");
        short value = -5;
        operation.addParameter(&value);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_SHORT, operation.getReturnType());
        EXPECT_EQ(-5, *static_cast<short*>(operation.getReturnValue()));
    }
    {
        Operation operation("intProbe");
        unsigned int value = 42;
        operation.addParameter(&value);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_LONG, operation.getReturnType());
        EXPECT_EQ(42, *static_cast<long*>(operation.getReturnValue()));
    }
    {
        Operation operation("floatProbe");
        float value = 1.5f;
        operation.addParameter(&value);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_FLOAT, operation.getReturnType());
        EXPECT_EQ(1.5f, *static_cast<float*>(operation.getReturnValue()));
    }
    {
        Operation operation("doubleProbe");
        double value = 2.25;
        operation.addParameter(&value);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_LONGDOUBLE, operation.getReturnType());
        EXPECT_EQ(2.25L, *static_cast<long double*>(operation.getReturnValue()));
    }
    {
        Operation operation("stringProbe");
        const char* value = "caf\xc3\xa9 <&> \"q\"";
        operation.addParameter(&value);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_STRING, operation.getReturnType());
        EXPECT_EQ(value, *static_cast<std::string*>(operation.getReturnValue()));
    }
    {
        Operation operation("bytesProbe");
        std::string hex = "414243";
        operation.addParameter(&hex);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_POINTER, operation.getReturnType());
        EXPECT_STREQ("ABC", *static_cast<const char* const*>(operation.getReturnValue()));
    }
    {
        Operation operation("objectProbe");
        commonj::sdo::DataFactoryPtr factory = composite->getDataFactory();
        DataObjectPtr item = factory->create("Types", "Item");
        item->setCString("name", "widget");
        operation.addParameter(&item);
        wrapperOf("Types")->invoke(operation);
        ASSERT_EQ(Operation::PARAM_DATAOBJECT, operation.getReturnType());
        DataObjectPtr returned = *static_cast<DataObjectPtr*>(operation.getReturnValue());
        ASSERT_TRUE(returned);
        EXPECT_STREQ("widget", returned->getCString("name"));
    }
}

TEST_F(ReferenceTest, UnsupportedReturnTypesLeaveNoValueAndSayWhy) {
    struct Case {
        const char* operation;
        std::string value;
        const char* message;
    };
    const Case cases[] = {
        {"longProbe", "5", "SDO LongType (int64_t) return values are not yet supported"},
        {"dateProbe", "2024-01-02T03:04:05Z", "SDO DateType return values are not yet supported"},
        {"decimalProbe", "1.5", "SDO BigDecimalType return values are not yet supported"},
        {"integerProbe", "12", "SDO BigIntegerType return values are not yet supported"},
        {"uriProbe", "urn:x", "SDO UriType return values are not yet supported"},
    };
    for (const Case& c : cases) {
        test::CapturedLog log(0);
        Operation operation(c.operation);
        operation.addParameter(&c.value);
        EXPECT_EQ("", failureOf("Types", operation)) << c.operation;
        EXPECT_EQ(nullptr, operation.getReturnValue()) << c.operation;
        EXPECT_EQ(std::vector<std::string>{c.message}, log.messagesAt(0)) << c.operation;
    }
    Operation empty("emptyProbe");
    EXPECT_EQ("", failureOf("Types", empty));
    EXPECT_EQ(nullptr, empty.getReturnValue());
}

TEST_F(ReferenceTest, AnUnsupportedResultFailsACallerThatWaitsForOne) {
    // A C++ proxy gives a slot of its result type and reads it after the call.
    test::CapturedLog log(0);
    Operation operation("integerProbe");
    const std::string value = "12";
    operation.addParameter(&value);
    int slot = -1;
    operation.setReturnValue(&slot);
    EXPECT_EQ("WSServiceInvocationException: OstrakClient: the result of integerProbe cannot be "
              "returned: SDO BigIntegerType return values are not yet supported",
              failureOf("Types", operation));
    EXPECT_EQ(-1, slot);
    EXPECT_EQ(std::vector<std::string>{"SDO BigIntegerType return values are not yet supported"},
              log.messagesAt(0));
}

TEST_F(ReferenceTest, AResponseTheTypesDoNotAllowIsAFailure) {
    for (bool withSlot : {false, true}) {
        Operation operation("mismatchProbe");
        const std::string value = "not-a-number";
        operation.addParameter(&value);
        double slot = -1;
        if (withSlot) {
            operation.setReturnValue(&slot);
        }
        const std::string failure = failureOf("Types", operation);
        EXPECT_EQ(0u, failure.find("SystemConfigurationException: OstrakClient: Invoke failed: the "
                                   "response to mismatchProbe does not match its types: "))
            << failure;
        EXPECT_NE(std::string::npos, failure.find("\"not-a-number\"")) << failure;
        EXPECT_EQ(-1, slot);
    }
}

TEST_F(ReferenceTest, FailuresReachTheCallerAsRuntimeExceptions) {
    struct Case {
        const char* reference;
        const char* operation;
        std::string expectedStart;
    };
    const Case cases[] = {
        {"MissingWsdl", "echo", "SystemConfigurationException: WSDL not found for urn:nowhere"},
        {"Rpc", "echo",
         "SystemConfigurationException: OstrakClient: RPC style WSDL operations are not supported: echo"},
        {"Refused", "echo", "SystemConfigurationException: OstrakClient: Invoke failed: "},
        {"NoService", "echo", "WSServiceInvocationException: OstrakClient: Invoke failed: "},
        {"Types", "fail", "WSServiceInvocationException: OstrakClient: Invoke failed: "},
        {"ByWsdl", "nosuchoperation", "SystemConfigurationException: "},
    };
    for (const Case& c : cases) {
        Operation operation(c.operation);
        std::string text = "x";
        operation.addParameter(&text);
        std::string failure = failureOf(c.reference, operation);
        EXPECT_EQ(0u, failure.find(c.expectedStart)) << c.reference << ": " << failure;
    }
}

TEST_F(ReferenceTest, ATextXmlCannotCarryIsRefusedBeforeSending) {
    Operation operation("stringProbe");
    const std::string value = "a\x01" "b";
    operation.addParameter(&value);
    EXPECT_EQ("SystemConfigurationException: OstrakClient: could not build the request "
              "stringProbe: Characters that XML cannot carry were left out of element v",
              failureOf("Types", operation));
}

TEST_F(ReferenceTest, UnsignedParametersKeepTheirValue) {
    const unsigned int large = 3000000000u;
    const unsigned long larger = 5000000000ul;
    const unsigned short wide = 40000;
    struct Case {
        const char* reference;
        const char* operation;
        std::function<void(Operation&)> add;
        std::string expected;
    };
    const Case cases[] = {
        {"Types", "stringProbe", [&](Operation& o) { o.addParameter(&large); }, "3000000000"},
        {"Types", "stringProbe", [&](Operation& o) { o.addParameter(&larger); }, "5000000000"},
        {"Open", "add", [&](Operation& o) { o.addParameter(&large); }, "3000000000"},
        {"Open", "add", [&](Operation& o) { o.addParameter(&wide); }, "40000"},
    };
    for (const Case& c : cases) {
        Operation operation(c.operation);
        c.add(operation);
        wrapperOf(c.reference)->invoke(operation);
        ASSERT_EQ(Operation::PARAM_STRING, operation.getReturnType()) << c.expected;
        EXPECT_EQ(c.expected, *static_cast<std::string*>(operation.getReturnValue()));
    }
}

TEST_F(ReferenceTest, AParameterTheRequestCannotHoldIsRefusedBeforeSending) {
    // The runtime family, as every failure of a call: never an exception of the data-object
    // library, which a caller of the documented exceptions would not catch.
    const unsigned long huge = std::numeric_limits<unsigned long>::max();
    const unsigned int large = 3000000000u;
    const std::string text = "abc";
    struct Case {
        const char* operation;
        std::function<void(Operation&)> add;
        std::string expectedStart;
    };
    const Case cases[] = {
        {"stringProbe", [&](Operation& o) { o.addParameter(&huge); },
         "WSServiceInvocationException: OstrakClient: parameter 1 of stringProbe cannot be sent: "
         "Value 18446744073709551615 is beyond the range of a 64-bit integer"},
        {"intProbe", [&](Operation& o) { o.addParameter(&large); },
         "WSServiceInvocationException: OstrakClient: parameter 1 of intProbe cannot be sent: "},
        {"doubleProbe", [&](Operation& o) { o.addParameter(&text); },
         "WSServiceInvocationException: OstrakClient: parameter 1 of doubleProbe cannot be sent: "
         "Cannot convert the text \"abc\""},
        {"stringProbe", [&](Operation& o) { o.addParameter(&text); o.addParameter(&text); },
         "WSServiceInvocationException: OstrakClient: parameter 2 of stringProbe cannot be sent: "},
    };
    for (const Case& c : cases) {
        Operation operation(c.operation);
        c.add(operation);
        const std::string failure = failureOf("Types", operation);
        EXPECT_EQ(0u, failure.find(c.expectedStart)) << failure;
    }
}

TEST_F(ReferenceTest, UnsupportedParameterTypeIsRefusedBeforeSending) {
    Operation operation("stringProbe");
    operation.addParameter("c"); // one character
    EXPECT_EQ("WSServiceInvocationException: unsupported parameter type",
              failureOf("Types", operation));
}

TEST_F(ReferenceTest, MissingClientHomeIsRefusedBeforeSending) {
    unsetenv("OSTRAKC_HOME");
    Operation operation("version");
    std::string failure = failureOf("Types", operation);
    setenv("OSTRAKC_HOME", ORVANE_WS_REF_TEST_DIR, 1);
    EXPECT_EQ("SystemConfigurationException: Environment error: OSTRAKC_HOME not set", failure);
}

TEST_F(ReferenceTest, ASilentServiceFailsAfterTheBindingsTimeout) {
    Operation operation("version");
    auto start = std::chrono::steady_clock::now();
    std::string failure = failureOf("Silent", operation);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(0u, failure.find("SystemConfigurationException: OstrakClient: Invoke failed: ")) << failure;
    EXPECT_LT(seconds, 5.0);
}

TEST_F(ReferenceTest, AnUnparsableResponseIsAFailure) {
    Operation operation("version");
    const std::string failure = failureOf("Garbage", operation);
    EXPECT_EQ(0u, failure.find("SystemConfigurationException: OstrakClient: Invoke failed: ")) << failure;
}

TEST_F(ReferenceTest, ThreadsCallOneBindingAtOnce) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 25; ++i) {
                Operation operation("echo");
                std::string text = "thread " + std::to_string(t) + " call " + std::to_string(i);
                operation.addParameter(&text);
                if (!failureOf("ByWsdl", operation).empty() ||
                    operation.getReturnType() != Operation::PARAM_STRING ||
                    *static_cast<std::string*>(operation.getReturnValue()) != text) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0, failures.load());
}

// A thread's calls through one binding keep their connection; once the service has gone, the
// call fails, and the next one after it is back reaches it again.
TEST_F(ReferenceTest, ACallAfterTheServiceCameBackReachesIt) {
    auto startProbeServer = [] {
        ostrak_http_server_options_t options;
        ostrak_http_server_options_init(&options);
        options.port = restartablePort;
        options.threads = 1;
        ostrak_http_server_t* probe = ostrak_http_server_create(env, ORVANE_WS_REF_TEST_REPOSITORY, &options);
        if (probe != nullptr && ostrak_http_server_start(env, probe) != OSTRAK_SUCCESS) {
            ostrak_http_server_free(env, probe);
            probe = nullptr;
        }
        return probe;
    };
    auto call = [] {
        Operation operation("version");
        const std::string failure = failureOf("Restartable", operation);
        return failure.empty() ? *static_cast<std::string*>(operation.getReturnValue()) : failure;
    };
    ostrak_http_server_t* probe = startProbeServer();
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ("1", call());
    EXPECT_EQ("1", call());
    ostrak_http_server_free(env, probe);
    const std::string whileGone = call();
    EXPECT_EQ(0u, whileGone.find("SystemConfigurationException: OstrakClient: Invoke failed: ")) << whileGone;
    probe = startProbeServer();
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ("1", call());
    ostrak_http_server_free(env, probe);
}

TEST(WSTimeoutTest, TheBindingsTimeoutIsCheckedWhenTheModelLoads) {
    for (const char* text : {"0", "-1", "1.5", "86401", "soon", "999999"}) {
        EXPECT_THROW(ws::WSServiceBinding(nullptr, "", "", "", text), SystemConfigurationException)
            << text;
    }
}

} // namespace
