// Whole requests through ostrak_http_server on a loopback port: the staged repository with
// the dispatcher, the samples' engine services and OrvaneService over the test application.
#include "TestServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string soap11 = "http://schemas.xmlsoap.org/soap/envelope/";
const std::string soap12 = "http://www.w3.org/2003/05/soap-envelope";

using orvane_ws_test::Server;

struct Reply {
    long status = 0;
    std::string body;
};

size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One connection, reused for every request of the client (one thread at a time).
class Client {
public:
    Client() : curl(curl_easy_init()) {}
    ~Client() { curl_easy_cleanup(curl); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // A SOAP request of the envelope's version with the element as the Body's content.
    Reply call(const std::string& url, const std::string& version, const std::string& action,
               const std::string& element) {
        const std::string envelope = "<s:Envelope xmlns:s=\"" + version + "\"><s:Body>" +
                                     element + "</s:Body></s:Envelope>";
        curl_slist* headers = nullptr;
        if (version == soap11) {
            headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
            headers = curl_slist_append(headers, ("SOAPAction: \"" + action + "\"").c_str());
        } else {
            headers = curl_slist_append(
                headers,
                ("Content-Type: application/soap+xml; charset=utf-8; action=\"" + action + "\"")
                    .c_str());
        }
        Reply reply;
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, envelope.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
        if (curl_easy_perform(curl) == CURLE_OK) {
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        }
        curl_slist_free_all(headers);
        return reply;
    }

    Reply get(const std::string& url) {
        Reply reply;
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
        if (curl_easy_perform(curl) == CURLE_OK) {
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        }
        return reply;
    }

private:
    CURL* curl;
};

std::string calculatorRequest(const std::string& operation, const std::string& a,
                              const std::string& b) {
    return "<c:" + operation + " xmlns:c=\"http://sample/calculator\"><c:a>" + a +
           "</c:a><c:b>" + b + "</c:b></c:" + operation + ">";
}

std::string textRequest(const std::string& operation, const std::string& a,
                        const std::string& b = "") {
    return "<t:" + operation + " xmlns:t=\"TextService\"><a>" + a + "</a>" +
           (b.empty() ? "" : "<b>" + b + "</b>") + "</t:" + operation + ">";
}

// The text of the first element of that local name (any prefix), or "<none>".
std::string textOf(const std::string& xml, const std::string& name) {
    for (std::string::size_type at = xml.find(name + ">"); at != std::string::npos;
         at = xml.find(name + ">", at + 1)) {
        std::string::size_type open = xml.rfind('<', at);
        const std::string prefix = xml.substr(open + 1, at - open - 1);
        if (prefix.empty() || (prefix.back() == ':' && prefix.find_first_of("/ ") == std::string::npos)) {
            const std::string::size_type start = at + name.size() + 1;
            return xml.substr(start, xml.find('<', start) - start);
        }
    }
    return "<none>";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Each test runs in a process of its own, with a server and a log of its own.
        logFile = ORVANE_WS_TEST_LOG_DIR "/ws_server_test." + std::to_string(getpid()) + ".log";
        std::remove(logFile.c_str());
        server = new Server(logFile);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        std::remove(logFile.c_str());
        curl_global_cleanup();
    }
    void SetUp() override { ASSERT_FALSE(server->base.empty()) << "the server did not start"; }

    Reply calculator(const std::string& version, const std::string& element,
                     const std::string& path = "CalculatorService") {
        return client.call(server->base + path, version, "", element);
    }

    static Server* server;
    static std::string logFile;
    Client client;
};

Server* ServerTest::server = nullptr;
std::string ServerTest::logFile;

TEST_F(ServerTest, CalculatorAnswersOverSoap11And12) {
    Reply added = calculator(soap11, calculatorRequest("add", "40", "2"));
    EXPECT_EQ(added.status, 200) << added.body;
    EXPECT_NE(added.body.find("<soapenv:Envelope xmlns:soapenv=\"" + soap11), std::string::npos);
    EXPECT_NE(added.body.find(":addResponse xmlns:ns1=\"http://sample/calculator\""),
              std::string::npos)
        << added.body;
    EXPECT_EQ(textOf(added.body, "result"), "42") << added.body;

    // The operation named by the address; DivideComponent rounds.
    Reply divided =
        calculator(soap12, calculatorRequest("div", "7", "2"), "CalculatorService/div");
    EXPECT_EQ(divided.status, 200) << divided.body;
    EXPECT_NE(divided.body.find(soap12), std::string::npos);
    EXPECT_EQ(textOf(divided.body, "result"), "4") << divided.body;

    Reply wsdl = client.get(server->base + "CalculatorService?wsdl");
    EXPECT_EQ(wsdl.status, 200);
    EXPECT_NE(wsdl.body.find("wsdl:definitions"), std::string::npos);
}

TEST_F(ServerTest, ACompositeServiceWithoutWsdlHasDefaultOperations) {
    for (const std::string& version : {soap11, soap12}) {
        Reply reply = client.call(server->base + "TextService", version, "",
                                  textRequest("concat", "Grand", "Ledger"));
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_NE(reply.body.find(":concatResponse xmlns:ns1=\"TextService\""), std::string::npos)
            << reply.body;
        EXPECT_EQ(textOf(reply.body, "return"), "GrandLedger") << reply.body;
    }
}

// The generic service describes a composite service of the default component by the WSDL its
// binding names or the one of its own name's namespace; these have neither in the composite.
TEST_F(ServerTest, ACompositeServiceWithoutItsWsdlFileHasNone) {
    for (const char* name : {"TextService", "LostService", "Nope"}) {
        SCOPED_TRACE(name);
        Reply reply = client.get(server->base + name + "?wsdl");
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.body, "No WSDL description of service " + std::string(name) + " found\n");
    }
}

TEST_F(ServerTest, GrandLedgerAnswersWithTheReportDataObject) {
    Reply reply = client.call(
        server->base + "GrandLedgerService", soap12, "http://sample/grandledger#getAccountReport",
        "<g:getAccountReport xmlns:g=\"http://sample/grandledger\"><g:customerID>C-1002"
        "</g:customerID></g:getAccountReport>");
    ASSERT_EQ(reply.status, 200) << reply.body;
    for (const char* expected :
         {":customerName>Charles Babbage<", ":currency>EUR<", ":number>DE-200-02<",
          ":kind>loan<", ":balance>-25000.00<", ":total>-25045.20<"}) {
        EXPECT_NE(reply.body.find(expected), std::string::npos) << expected << "\n" << reply.body;
    }
    const std::string date = textOf(reply.body, "date");
    ASSERT_EQ(date.size(), 10u) << reply.body;
    EXPECT_EQ(date.find_first_not_of("0123456789-"), std::string::npos);
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[7], '-');
}

TEST_F(ServerTest, FailedRequestsGetFaultsWithoutInternalDetail) {
    struct Case {
        const char* what;
        std::string path;
        std::string element;
        const char* reason; // in the fault
        const char* hidden; // never in the fault
    };
    const Case cases[] = {
        {"unknown operation", "CalculatorService", calculatorRequest("pow", "2", "3"),
         "could not answer", "pow"},
        {"unknown service", "NoSuchService", calculatorRequest("add", "1", "2"),
         "Service NoSuchService not found", "initialisation"},
        {"component throws", "TextService", textRequest("fail", "secret reason"),
         "could not answer", "secret reason"},
        {"component throws std::runtime_error", "TextService", textRequest("crash", "hidden"),
         "could not answer", "hidden"},
        {"body for another operation than the address names", "CalculatorService/add",
         calculatorRequest("sub", "1", "2"), "could not answer", "sub"},
        {"body does not match the types", "CalculatorService",
         calculatorRequest("add", "forty", "2"), "could not answer", "forty"},
        {"a number parameter missing", "CalculatorService",
         "<c:add xmlns:c=\"http://sample/calculator\"><c:a>40</c:a></c:add>", "could not answer",
         "40"},
        {"WSDL namespace without definition", "LostService", textRequest("concat", "a", "b"),
         "could not answer", "nowhere"},
        {"a result XML cannot carry", "TextService", textRequest("bell", "rung"),
         "could not answer", "rung"},
        {"unknown customer", "GrandLedgerService",
         "<g:getAccountReport xmlns:g=\"http://sample/grandledger\"><g:customerID>C-9"
         "</g:customerID></g:getAccountReport>",
         "could not answer", "Unknown customer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& version : {soap11, soap12}) {
            Reply reply = client.call(server->base + c.path, version, "", c.element);
            EXPECT_EQ(reply.status, 500) << reply.body;
            EXPECT_NE(reply.body.find("Fault"), std::string::npos) << reply.body;
            EXPECT_NE(reply.body.find(c.reason), std::string::npos) << reply.body;
            EXPECT_EQ(reply.body.find(c.hidden), std::string::npos) << reply.body;
        }
    }
    // The server keeps serving.
    EXPECT_EQ(calculator(soap11, calculatorRequest("mul", "6", "7")).status, 200);
    EXPECT_EQ(client.call(server->base + "TextService", soap11, "", textRequest("concat", "a", "b"))
                  .status,
              200);
    const std::string log = readFile(logFile);
    EXPECT_NE(log.find("WSDL description urn:nowhere not found"), std::string::npos);
    EXPECT_NE(log.find("SystemConfigurationException has been caught: WSDL not found for "
                       "urn:nowhere"),
              std::string::npos);
    EXPECT_NE(log.find("Failure whilst invoking CompositeService"), std::string::npos);
    EXPECT_NE(log.find("the request does not match its types"), std::string::npos);
    EXPECT_NE(log.find("the request element sub is not the input element add of operation add"),
              std::string::npos);
    EXPECT_NE(log.find("Characters that XML cannot carry were left out of element return"),
              std::string::npos);
}

TEST_F(ServerTest, MessageBodiesAreLoggedAtDebugLevelOnly) {
    const std::string request = textRequest("concat", "private-", "detail");
    EXPECT_EQ(client.call(server->base + "TextService", soap11, "", request).status, 200);
    const std::string debugLog = readFile(logFile);
    EXPECT_NE(debugLog.find("OstrakService invoke has request OM: "), std::string::npos);
    EXPECT_NE(debugLog.find("<a>private-</a>"), std::string::npos);
    EXPECT_NE(debugLog.find("OstrakService invoke has response OM : "), std::string::npos);

    // At the default level the request is logged without its content.
    const std::string infoLogFile = logFile + ".info";
    std::string infoLog;
    {
        Server infoServer(infoLogFile, "3");
        ASSERT_FALSE(infoServer.base.empty());
        EXPECT_EQ(client.call(infoServer.base + "TextService", soap11, "", request).status, 200);
        infoLog = readFile(infoLogFile);
    }
    std::remove(infoLogFile.c_str());
    EXPECT_NE(infoLog.find("OstrakService invoke called with system root"), std::string::npos);
    EXPECT_EQ(infoLog.find("private-"), std::string::npos) << infoLog;
    EXPECT_EQ(infoLog.find("invoke has re"), std::string::npos) << infoLog;
}

TEST_F(ServerTest, AnotherSystemRootRestartsTheRuntime) {
    // TextService lives in the test application, CalculatorService in the samples' root.
    for (int round = 0; round < 3; ++round) {
        Reply text = client.call(server->base + "TextService", soap11, "",
                                 textRequest("concat", "r", std::to_string(round)));
        EXPECT_NE(text.body.find("return>r" + std::to_string(round) + "<"), std::string::npos)
            << text.body;
        Reply sum = calculator(soap11, calculatorRequest("add", std::to_string(round), "1"));
        EXPECT_NE(sum.body.find("result>" + std::to_string(round + 1) + "<"), std::string::npos)
            << sum.body;
    }
    EXPECT_NE(readFile(logFile).find("Restarting Orvane runtime"), std::string::npos);
}

TEST_F(ServerTest, ConcurrentClientsEachGetTheirOwnAnswers) {
    constexpr int clients = 32;
    constexpr int requests = 10;
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([i, &right] {
            Client own;
            for (int j = 0; j < requests; ++j) {
                const bool grand = (i + j) % 4 == 0;
                Reply reply =
                    grand ? own.call(server->base + "GrandLedgerService", soap11, "",
                                     "<g:getAccountReport xmlns:g=\"http://sample/grandledger\">"
                                     "<g:customerID>C-1001</g:customerID></g:getAccountReport>")
                          : own.call(server->base + "CalculatorService", soap11, "",
                                     calculatorRequest("add", std::to_string(i * 1000),
                                                       std::to_string(j)));
                const std::string expected =
                    grand ? ":total>53293.62<"
                          : "result>" + std::to_string(i * 1000 + j) + "<";
                if (reply.status == 200 && reply.body.find(expected) != std::string::npos) {
                    ++right;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(right.load(), clients * requests);
}

} // namespace
