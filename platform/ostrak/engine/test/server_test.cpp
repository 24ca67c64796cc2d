// The in-process server over real HTTP: dispatch, faults, WSDL, bad input and stopping.
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

using namespace ostrak_test;

namespace {

const char* const kSoap11Type = "text/xml; charset=utf-8";
const char* const kSoap12Type = "application/soap+xml; charset=utf-8";
const char* const kEchoRequest =
    "<e:echo xmlns:e=\"urn:orvane:echo\"><e:text>still serving</e:text></e:echo>";

RawReply post(const std::string& path, const std::string& type, const std::string& body,
              const std::string& headers = "") {
    return rawExchange(sharedServer().port(), httpRequest("POST", path, type, body, headers));
}

void expectEchoStillWorks() {
    RawReply reply = post("/ostrak/services/EchoService", kSoap11Type, soap11(kEchoRequest));
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("still serving"), std::string::npos) << reply.body;
}

std::string element(const std::string& xml, const std::string& name) {
    auto start = xml.find("<" + name + ">");
    auto end = xml.find("</" + name + ">");
    if (start == std::string::npos || end == std::string::npos) {
        return "(absent)";
    }
    start += name.size() + 2;
    return xml.substr(start, end - start);
}

} // namespace

namespace {

// The local addresses of the sockets listening on port, from the kernel's tables, as
// "127.0.0.1" or the 32 hexadecimal digits of an IPv6 address.
std::vector<std::string> listeningAddresses(unsigned port) {
    std::vector<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            auto colon = local.find(':');
            if (state != "0A" || colon == std::string::npos ||
                std::stoul(local.substr(colon + 1), nullptr, 16) != port) {
                continue;
            }
            std::string address = local.substr(0, colon);
            if (address.size() == 8) { // IPv4, in the host's byte order
                unsigned long value = std::stoul(address, nullptr, 16);
                address = std::to_string(value & 0xff) + "." + std::to_string((value >> 8) & 0xff) +
                          "." + std::to_string((value >> 16) & 0xff) + "." +
                          std::to_string(value >> 24);
            }
            addresses.push_back(address);
        }
    }
    return addresses;
}

} // namespace

TEST(EngineServer, ListensOnTheAddressItWasGivenAndNowhereElse) {
    ASSERT_NE(sharedServer().port(), 0u);
    EXPECT_EQ(listeningAddresses(sharedServer().port()), std::vector<std::string>{"127.0.0.1"});
}

TEST(EngineServer, AnswersInTheRequestsSoapVersion) {
    RawReply v11 = post("/ostrak/services/EchoService", kSoap11Type, soap11(kEchoRequest));
    EXPECT_EQ(v11.status, 200);
    EXPECT_NE(v11.head.find("Content-Type: text/xml"), std::string::npos) << v11.head;
    EXPECT_NE(v11.body.find("http://schemas.xmlsoap.org/soap/envelope/"), std::string::npos);
    // The copied request child uses its parent's declaration instead of repeating it, and
    // leaves the envelope's behind.
    EXPECT_NE(v11.body.find("<e:echoResponse xmlns:e=\"urn:orvane:echo\"><e:text>still serving"
                            "</e:text></e:echoResponse>"),
              std::string::npos)
        << v11.body;

    RawReply v12 = post("/ostrak/services/EchoService", kSoap12Type, soap12(kEchoRequest));
    EXPECT_EQ(v12.status, 200);
    EXPECT_NE(v12.head.find("Content-Type: application/soap+xml"), std::string::npos);
    EXPECT_NE(v12.body.find("http://www.w3.org/2003/05/soap-envelope"), std::string::npos);
    EXPECT_NE(v12.body.find("still serving"), std::string::npos) << v12.body;
}

// How the operation is found, and what the skeleton sees in the message context.
TEST(EngineServer, FindsTheOperationFromPathActionOrBodyElement) {
    struct Case {
        const char* what;
        std::string path, type, body, headers;
        const char* operation;
        const char* from_address;
        const char* soap_version;
        const char* action;
    } cases[] = {
        {"path", "/ostrak/services/TestService/describe", kSoap11Type, soap11("<anything/>"), "",
         "describe", "1", "1", "(none)"},
        {"SOAPAction", "/ostrak/services/TestService", kSoap11Type, soap11("<anything/>"),
         "SOAPAction: \"urn:test#describe\"\r\n", "describe", "0", "1", "urn:test#describe"},
        {"action parameter", "/ostrak/services/TestService",
         std::string(kSoap12Type) + "; action=\"urn:test#describe\"", soap12("<anything/>"), "",
         "describe", "0", "2", "urn:test#describe"},
        {"body element", "/ostrak/services/TestService", kSoap12Type, soap12("<describe/>"), "",
         "describe", "0", "2", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReply reply = post(c.path, c.type, c.body, c.headers);
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(element(reply.body, "operation"), c.operation);
        EXPECT_EQ(element(reply.body, "fromAddress"), c.from_address);
        EXPECT_EQ(element(reply.body, "soapVersion"), c.soap_version);
        EXPECT_EQ(element(reply.body, "action"), c.action);
        EXPECT_EQ(element(reply.body, "service"), "TestService");
        EXPECT_EQ(element(reply.body, "skeletonService"), "TestService");
        EXPECT_EQ(element(reply.body, "greeting"), "hello");
        EXPECT_EQ(element(reply.body, "serverSide"), "1");
        EXPECT_EQ(element(reply.body, "to"), "http://127.0.0.1" + c.path);
    }
}

TEST(EngineServer, AHostHeaderCannotRedirectTheRequest) {
    std::string body = soap11("<anything/>");
    std::string request = "POST /ostrak/services/TestService/describe HTTP/1.1\r\n"
                          "Host: h/ostrak/services/EchoService?\r\nContent-Type: text/xml\r\n"
                          "Content-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    RawReply reply = rawExchange(sharedServer().port(), request);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(element(reply.body, "service"), "TestService");
    EXPECT_EQ(element(reply.body, "to"), "http://localhost/ostrak/services/TestService/describe");
}

TEST(EngineServer, EngagedHandlersSetTheServiceAndOperation) {
    RawReply reply = post("/ostrak/services/RoutedCalculator/add", kSoap11Type, soap11("<add/>"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(element(reply.body, "service"), "TestService");
    EXPECT_EQ(element(reply.body, "operation"), "describe");
    EXPECT_EQ(element(reply.body, "fromAddress"), "1");
    EXPECT_EQ(element(reply.body, "to"), "http://127.0.0.1/ostrak/services/RoutedCalculator/add");
}

TEST(EngineServer, AFailingHandlerEndsTheRequestWithAFault) {
    RawReply reply = post("/ostrak/services/EchoService", kSoap11Type, soap11("<reject/>"));
    EXPECT_EQ(reply.status, 500);
    EXPECT_NE(reply.body.find("Handler Gate failed: the gate refuses this request"),
              std::string::npos)
        << reply.body;
}

TEST(EngineServer, FailuresBecomeFaultsOfTheRequestsVersion) {
    struct Case {
        const char* what;
        std::string path, type, body;
        int status;
        const char* code;
        const char* reason;
    } cases[] = {
        {"failing operation 1.1", "/ostrak/services/TestService/fail", kSoap11Type, soap11("<x/>"),
         500, "<faultcode>soapenv:Server</faultcode>", "failed in operation fail: asked to fail"},
        {"failing operation 1.2", "/ostrak/services/TestService/fail", kSoap12Type, soap12("<x/>"),
         500, "soapenv:Receiver", "failed in operation fail: asked to fail"},
        {"null response", "/ostrak/services/TestService/nothing", kSoap11Type, soap11("<x/>"), 500,
         "soapenv:Server", "it returned no response"},
        {"unknown service", "/ostrak/services/NoSuchService", kSoap12Type, soap12("<x/>"), 404,
         "soapenv:Sender", "Service NoSuchService not found"},
        {"unknown operation", "/ostrak/services/TestService/nope", kSoap11Type, soap11("<nope/>"),
         500, "soapenv:Client", "names no operation of service TestService"},
        {"unloadable service", "/ostrak/services/BrokenService", kSoap11Type, soap11("<anything/>"),
         500, "soapenv:Server", "undefined symbol: ostrak_test_function_nobody_defines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReply reply = post(c.path, c.type, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_NE(reply.body.find(c.code), std::string::npos) << reply.body;
        EXPECT_NE(reply.body.find(c.reason), std::string::npos) << reply.body;
    }
    expectEchoStillWorks();
}

TEST(EngineServer, ASkeletonsFaultDetailGoesIntoTheFault) {
    RawReply reply = post("/ostrak/services/TestService/fail", kSoap11Type, soap11("<boom/>"));
    EXPECT_EQ(reply.status, 500);
    EXPECT_NE(reply.body.find("<detail><failureDetail>boom</failureDetail></detail>"),
              std::string::npos)
        << reply.body;
}

TEST(EngineServer, ServesTheWsdlOfAServiceThatHasOne) {
    std::ifstream file(OSTRAK_ECHO_WSDL);
    std::stringstream wsdl;
    wsdl << file.rdbuf();
    RawReply reply = rawExchange(sharedServer().port(),
                                 httpRequest("GET", "/ostrak/services/EchoService?wsdl", "", ""));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, wsdl.str());
    for (const char* path : {"/ostrak/services/TestService?wsdl", "/ostrak/services/Nope?wsdl"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(rawExchange(sharedServer().port(), httpRequest("GET", path, "", "")).status, 404);
    }
}

// Every malformed request gets a clear status or fault, and the server keeps serving.
TEST(EngineServer, RefusesBadInputAndKeepsServing) {
    const std::string echo = "/ostrak/services/EchoService";
    const std::string big(TestServer::kMaxRequestBytes + 1, 'x');
    struct Case {
        const char* what;
        std::string request;
        int status;
        const char* says;
    } cases[] = {
        {"not XML", httpRequest("POST", echo, kSoap11Type, "this is not <xml"), 500,
         "not well-formed XML"},
        {"truncated XML",
         httpRequest("POST", echo, kSoap11Type, soap11(kEchoRequest).substr(0, 40)), 500,
         "not well-formed XML"},
        {"DTD",
         httpRequest("POST", echo, kSoap11Type,
                     "<!DOCTYPE s [<!ELEMENT s ANY>]>" + soap11(kEchoRequest)),
         500, "document type declaration"},
        {"entity declaration",
         httpRequest("POST", echo, kSoap12Type,
                     "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY big \"boom\">]>" +
                         soap12("<e:echo xmlns:e=\"urn:orvane:echo\">&big;</e:echo>")),
         500, "document type declaration"},
        {"root not an Envelope",
         httpRequest("POST", echo, kSoap11Type, "<Envelope><Body/></Envelope>"), 500,
         "not a SOAP 1.1 or SOAP 1.2 Envelope"},
        {"no Body",
         httpRequest("POST", echo, kSoap11Type,
                     "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>"),
         500, "has no Body"},
        {"empty Body", httpRequest("POST", echo, kSoap11Type, soap11("")), 500, "Body is empty"},
        {"Body of the wrong version",
         httpRequest("POST", echo, kSoap11Type,
                     "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                     "xmlns:t=\"http://www.w3.org/2003/05/soap-envelope\"><t:Body><x/></t:Body>"
                     "</s:Envelope>"),
         500, "has no Body"},
        {"envelope version differs from the content type",
         httpRequest("POST", echo, kSoap11Type, soap12(kEchoRequest)), 500, "VersionMismatch"},
        {"header block that must be understood",
         httpRequest("POST", echo, kSoap12Type,
                     soap12(kEchoRequest,
                            "<s:Header><h:tx xmlns:h=\"urn:h\" s:mustUnderstand=\"true\"/>"
                            "</s:Header>")),
         500, "MustUnderstand"},
        {"unknown content type", httpRequest("POST", echo, "application/json", "{}"), 415,
         "Unsupported media type"},
        {"no content type", httpRequest("POST", echo, "", soap11(kEchoRequest)), 415,
         "Unsupported media type"},
        {"GET without ?wsdl", httpRequest("GET", echo, "", ""), 405, "use POST"},
        {"PUT", httpRequest("PUT", echo, kSoap11Type, soap11(kEchoRequest)), 405, "use POST"},
        {"declared body over the limit", httpRequest("POST", echo, kSoap11Type, big), 413,
         "too large"},
        {"chunked body over the limit",
         "POST " + echo +
             " HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\nTransfer-Encoding: "
             "chunked\r\nConnection: close\r\n\r\n" +
             [&] {
                 std::string chunks;
                 for (size_t sent = 0; sent <= TestServer::kMaxRequestBytes; sent += 65536) {
                     chunks += "10000\r\n" + std::string(65536, 'x') + "\r\n";
                 }
                 return chunks + "0\r\n\r\n";
             }(),
         413, "too large"},
        {"chunked body far over the limit: cut off",
         "POST " + echo +
             " HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\nTransfer-Encoding: "
             "chunked\r\nConnection: close\r\n\r\n" +
             [&] {
                 std::string chunks;
                 for (size_t sent = 0; sent <= 3 * TestServer::kMaxRequestBytes; sent += 65536) {
                     chunks += "10000\r\n" + std::string(65536, 'x') + "\r\n";
                 }
                 return chunks + "0\r\n\r\n";
             }(),
         0, ""},
        {"headers over the limit",
         httpRequest("POST", echo, kSoap11Type, soap11(kEchoRequest),
                     "X-Padding: " + std::string(40 * 1024, 'a') + "\r\n"),
         431, "too big"},
        {"path outside the services",
         httpRequest("POST", "/etc/passwd", kSoap11Type, soap11(kEchoRequest)), 404, "Not found"},
        {"path with too many parts",
         httpRequest("POST", "/ostrak/services/EchoService/echo/more", kSoap11Type,
                     soap11(kEchoRequest)),
         404, "Fault"},
        {"path escaping the services",
         httpRequest("POST", "/ostrak/services/../x", kSoap11Type, soap11(kEchoRequest)), 404, ""},
        {"garbage instead of HTTP", "\x16\x03\x01 hello\r\n\r\n", 400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReply reply = rawExchange(sharedServer().port(), c.request);
        EXPECT_EQ(reply.status, c.status) << reply.head << "\n" << reply.body;
        EXPECT_NE(reply.body.find(c.says), std::string::npos) << reply.body;
        expectEchoStillWorks();
    }
}

TEST(EngineServer, ClosesAStalledConnection) {
    int status = 0;
    auto started = std::chrono::steady_clock::now();
    // Half a request, then silence: the server must give up on it after its idle timeout.
    RawReply reply =
        rawExchange(sharedServer().port(), "POST /ostrak/services/EchoService HTTP/1.1\r\nHost:");
    status = reply.status;
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(status, 0);
    EXPECT_LT(waited, std::chrono::seconds(TestServer::kIdleTimeoutSeconds + 5));
    expectEchoStillWorks();
}

TEST(EngineServer, StopFinishesTheRequestsInFlight) {
    TestServer server(2);
    ASSERT_NE(server.port(), 0u);
    RawReply reply;
    std::thread caller([&] {
        reply = rawExchange(server.port(), httpRequest("POST", "/ostrak/services/TestService/sleep",
                                                       kSoap11Type, soap11("<sleep>400</sleep>")));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    server.stop();
    caller.join();
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("sleepResponse"), std::string::npos) << reply.body;
    EXPECT_EQ(rawExchange(server.port(), httpRequest("POST", "/ostrak/services/EchoService",
                                                     kSoap11Type, soap11(kEchoRequest)))
                  .status,
              0);
}

TEST(EngineServer, OneThreadServesOneRequestAtATime) {
    TestServer server(1);
    ASSERT_NE(server.port(), 0u);
    auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> callers;
    std::vector<int> statuses(2);
    for (int i = 0; i < 2; ++i) {
        callers.emplace_back([&, i] {
            statuses[i] =
                rawExchange(server.port(), httpRequest("POST", "/ostrak/services/TestService/sleep",
                                                       kSoap11Type, soap11("<sleep>300</sleep>")))
                    .status;
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(600));
    EXPECT_EQ(statuses, (std::vector<int>{200, 200}));
}
