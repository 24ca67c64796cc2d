// The in-process server over real HTTP: dispatch, faults, WSDL, bad input and stopping.
#include "test_support.h"

#include <dendrix/dendrix.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

using namespace ostrak_test;

namespace {

// Tests a server running in this process through real loopback connections. Most tests build a
// request text, send it to sharedServer() with rawExchange and compare the status, the head and
// pieces of the body. Tests that send bad input follow it with an ordinary echo request, since the
// tests that come after depend on the same server. Tests that stop a server or depend on its
// thread count create their own TestServer instead.
const char* const kSoap11Type = "text/xml; charset=utf-8";
const char* const kSoap12Type = "application/soap+xml; charset=utf-8";
const char* const kEchoRequest =
    "<e:echo xmlns:e=\"urn:orvane:echo\"><e:text>still serving</e:text></e:echo>";

// The headers go into the request as they are, so each one must end with \r\n. Every call opens a
// new connection.
RawReply post(const std::string& path, const std::string& type, const std::string& body,
              const std::string& headers = "") {
    return rawExchange(sharedServer().port(), httpRequest("POST", path, type, body, headers));
}

// Uses EXPECT checks, so a failure is recorded and the calling test goes on to its next row.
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

// The inodes of this process's sockets (other processes, such as tests running beside this
// one, may listen on the same port with SO_REUSEPORT).
std::set<std::string> ownSocketInodes() {
    std::set<std::string> inodes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        const std::string target = std::filesystem::read_symlink(entry.path(), ignored).string();
        if (target.compare(0, 8, "socket:[") == 0 && target.back() == ']') {
            inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    return inodes;
}

// The local addresses of this process's sockets listening on port, from the kernel's tables,
// as "127.0.0.1" or the 32 hexadecimal digits of an IPv6 address.
std::vector<std::string> listeningAddresses(unsigned port) {
    const std::set<std::string> own = ownSocketInodes();
    std::vector<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout,
                inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            auto colon = local.find(':');
            if (state != "0A" || colon == std::string::npos ||
                std::stoul(local.substr(colon + 1), nullptr, 16) != port || own.count(inode) == 0) {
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

    // The echo content is the same as before; the envelope namespace and the content type are what
    // select SOAP 1.2.
    RawReply v12 = post("/ostrak/services/EchoService", kSoap12Type, soap12(kEchoRequest));
    EXPECT_EQ(v12.status, 200);
    EXPECT_NE(v12.head.find("Content-Type: application/soap+xml"), std::string::npos);
    EXPECT_NE(v12.body.find("http://www.w3.org/2003/05/soap-envelope"), std::string::npos);
    EXPECT_NE(v12.body.find("still serving"), std::string::npos) << v12.body;
}

// How the operation is found, and what the skeleton sees in the message context.
TEST(EngineServer, FindsTheOperationFromPathActionOrBodyElement) {
    // In each row just one place names the operation. The rows that use the path or an action send
    // <anything/>, so the body element cannot be what leads to "describe". The column from_address
    // is "1" when the path supplied the operation.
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
        // The "(none)" of some rows is text from the reply itself; a reply without the element
        // would give "(absent)" and fail.
        EXPECT_EQ(element(reply.body, "action"), c.action);
        EXPECT_EQ(element(reply.body, "service"), "TestService");
        EXPECT_EQ(element(reply.body, "skeletonService"), "TestService");
        EXPECT_EQ(element(reply.body, "greeting"), "hello");
        EXPECT_EQ(element(reply.body, "serverSide"), "1");
        // The address has no port, although the server listens on another one than 80, because it
        // follows the request's Host header and httpRequest sends that without a port.
        EXPECT_EQ(element(reply.body, "to"), "http://127.0.0.1" + c.path);
    }
}

// The service must come from the request path, whatever the Host header holds.
TEST(EngineServer, AHostHeaderCannotRedirectTheRequest) {
    std::string body = soap11("<anything/>");
    // Host carries a path and a question mark. Joined to the request path as plain text, it would
    // name EchoService and push TestService into the query. The request is written by hand because
    // httpRequest sends a fixed Host.
    std::string request = "POST /ostrak/services/TestService/describe HTTP/1.1\r\n"
                          "Host: h/ostrak/services/EchoService?\r\nContent-Type: text/xml\r\n"
                          "Content-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    RawReply reply = rawExchange(sharedServer().port(), request);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(element(reply.body, "service"), "TestService");
    // This Host value is not used in the address; localhost takes its place.
    EXPECT_EQ(element(reply.body, "to"), "http://localhost/ostrak/services/TestService/describe");
}

// The path names RoutedCalculator and add, yet the reply comes from describe in TestService, so
// the choice was made by handlers. The "to" address still shows what the client asked for.
TEST(EngineServer, EngagedHandlersSetTheServiceAndOperation) {
    RawReply reply = post("/ostrak/services/RoutedCalculator/add", kSoap11Type, soap11("<add/>"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(element(reply.body, "service"), "TestService");
    EXPECT_EQ(element(reply.body, "operation"), "describe");
    EXPECT_EQ(element(reply.body, "fromAddress"), "1");
    EXPECT_EQ(element(reply.body, "to"), "http://127.0.0.1/ostrak/services/RoutedCalculator/add");
}

TEST(EngineServer, AFailingHandlerEndsTheRequestWithAFault) {
    // The path is that of the working echo service, so the refusal is due to the <reject/> body.
    // The fault carries both the handler's name and its message.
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
        {"unknown operation 1.2", "/ostrak/services/TestService/nope", kSoap12Type,
         soap12("<nope/>"), 400, "soapenv:Sender", "names no operation of service TestService"},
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
    // The detail appears as a child element of the fault, not as escaped text, and "boom" is the
    // name of the element that was sent.
    EXPECT_NE(reply.body.find("<detail><failureDetail>boom</failureDetail></detail>"),
              std::string::npos)
        << reply.body;
}

// The served WSDL names the address it was fetched from, as the Host header gives it after
// the same check dispatch makes; the rest of the file is as stored.
TEST(EngineServer, ServesTheWsdlWithTheAddressItWasFetchedFrom) {
    auto get = [](const std::string& method, const std::string& path, const std::string& host) {
        return rawExchange(sharedServer().port(), method + " " + path + " HTTP/1.1\r\nHost: " +
                                                      host + "\r\nConnection: close\r\n\r\n");
    };
    const std::string wsdl = "/ostrak/services/EchoService?wsdl";
    struct Case {
        const char* host;
        std::string address;
    } cases[] = {
        {"example.org:8123", "http://example.org:8123/ostrak/services/EchoService"},
        {"[::1]:9", "http://[::1]:9/ostrak/services/EchoService"},
        {"h/x?", "http://localhost/ostrak/services/EchoService"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        RawReply reply = get("GET", wsdl, c.host);
        ASSERT_EQ(reply.status, 200) << reply.body;
        for (const char* element : {"<soap:address location=\"", "<soap12:address location=\""}) {
            EXPECT_NE(reply.body.find(element + c.address + "\"/>"), std::string::npos)
                << reply.body;
        }
        EXPECT_EQ(reply.body.find(":9090"), std::string::npos);
        EXPECT_NE(reply.body.find("<soap:operation soapAction=\"urn:orvane:echo#echo\""),
                  std::string::npos);
    }

    RawReply got = get("GET", wsdl, "127.0.0.1");
    RawReply head = get("HEAD", wsdl, "127.0.0.1");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    EXPECT_NE(head.head.find("Content-Length: " + std::to_string(got.body.size())),
              std::string::npos)
        << head.head;

    // A name without a service of its own is described by a service whose library knows it.
    RawReply described = get("GET", "/ostrak/services/Described?wsdl", "127.0.0.1:7");
    ASSERT_EQ(described.status, 200) << described.body;
    EXPECT_NE(described.body.find("<soap:address location=\"http://127.0.0.1:7/ostrak/services/"
                                  "Described\"/>"),
              std::string::npos)
        << described.body;

    struct Missing {
        const char* path;
        const char* says;
    } missing[] = {
        {"/ostrak/services/TestService?wsdl", "Service TestService has no WSDL description"},
        {"/ostrak/services/Nope?wsdl", "No WSDL description of service Nope found"},
    };
    for (const Missing& m : missing) {
        SCOPED_TRACE(m.path);
        RawReply reply = get("GET", m.path, "127.0.0.1");
        EXPECT_EQ(reply.status, 404);
        EXPECT_NE(reply.body.find(m.says), std::string::npos) << reply.body;
    }
}

// A description of several files is served through the service's address: the WSDL's
// relative locations point there, and only the documents the description reaches are served.
TEST(EngineServer, ServesTheDocumentsItsWsdlNamesAndNoOthers) {
    auto get = [](const std::string& method, const std::string& path) {
        return rawExchange(sharedServer().port(), method + " " + path +
                                                      " HTTP/1.1\r\nHost: 127.0.0.1:7\r\n"
                                                      "Connection: close\r\n\r\n");
    };
    const std::string base = "/ostrak/services/SplitEcho";
    RawReply wsdl = get("GET", base + "?wsdl");
    ASSERT_EQ(wsdl.status, 200) << wsdl.body;
    EXPECT_NE(wsdl.body.find("schemaLocation=\"SplitEcho?xsd=../schemas/echo.xsd\""),
              std::string::npos)
        << wsdl.body;

    RawReply schema = get("GET", base + "?xsd=../schemas/echo.xsd");
    ASSERT_EQ(schema.status, 200) << schema.body;
    EXPECT_NE(schema.head.find("Content-Type: text/xml"), std::string::npos) << schema.head;
    EXPECT_NE(schema.body.find("schemaLocation=\"SplitEcho?xsd=../schemas/parts/text.xsd\""),
              std::string::npos)
        << schema.body;
    EXPECT_NE(schema.body.find("<xsd:element name=\"echoResponse\""), std::string::npos);
    RawReply part = get("GET", base + "?xsd=..%2Fschemas%2Fparts%2Ftext.xsd");
    ASSERT_EQ(part.status, 200) << part.body;
    EXPECT_NE(part.body.find("name=\"TextHolder\""), std::string::npos) << part.body;
    RawReply head = get("HEAD", base + "?xsd=../schemas/parts/text.xsd");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");

    for (const char* document :
         {"../schemas/unlisted.xsd", "../../../../../../../../etc/passwd", "../wsdl/SplitEcho.wsdl",
          "", "../schemas/parts/text.xsd%00"}) {
        SCOPED_TRACE(document);
        RawReply refused = get("GET", base + "?xsd=" + document);
        EXPECT_EQ(refused.status, 404) << refused.body;
    }
    RawReply none = get("GET", "/ostrak/services/TestService?xsd=a.xsd");
    EXPECT_EQ(none.status, 404);
    EXPECT_NE(none.body.find("Service TestService has no WSDL description"), std::string::npos);
}

// mustUnderstand binds only the blocks addressed to this node: SOAP 1.1's actor "next" or
// none, SOAP 1.2's roles "next", "ultimateReceiver" or none.
TEST(EngineServer, MustUnderstandHoldsOnlyForBlocksAddressedToThisNode) {
    const std::string v11 = "http://schemas.xmlsoap.org/soap/";
    const std::string v12 = "http://www.w3.org/2003/05/soap-envelope/role/";
    struct Case {
        bool soap12;
        std::string attributes;
        bool faults;
    } cases[] = {
        {false, "s:mustUnderstand=\"1\"", true},
        {false, "s:mustUnderstand=\"1\" s:actor=\"" + v11 + "actor/next\"", true},
        {false, "s:mustUnderstand=\"1\" s:actor=\"urn:somebody:else\"", false},
        {false, "s:mustUnderstand=\"0\"", false},
        {true, "s:mustUnderstand=\"true\"", true},
        {true, "s:mustUnderstand=\"1\" s:role=\"" + v12 + "next\"", true},
        {true, "s:mustUnderstand=\"true\" s:role=\"" + v12 + "ultimateReceiver\"", true},
        {true, "s:mustUnderstand=\"true\" s:role=\"" + v12 + "none\"", false},
        {true, "s:mustUnderstand=\"true\" s:role=\"urn:somebody:else\"", false},
        {true, "s:mustUnderstand=\"false\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string header =
            "<s:Header><h:trace xmlns:h=\"urn:h\" " + c.attributes + ">t</h:trace></s:Header>";
        RawReply reply =
            post("/ostrak/services/EchoService", c.soap12 ? kSoap12Type : kSoap11Type,
                 c.soap12 ? soap12(kEchoRequest, header) : soap11(kEchoRequest, header));
        if (!c.faults) {
            EXPECT_EQ(reply.status, 200) << reply.body;
            EXPECT_NE(reply.body.find("still serving"), std::string::npos) << reply.body;
            continue;
        }
        EXPECT_EQ(reply.status, 500);
        EXPECT_NE(reply.body.find("soapenv:MustUnderstand"), std::string::npos) << reply.body;
        EXPECT_NE(reply.body.find("Header block {urn:h}trace is to be understood"),
                  std::string::npos)
            << reply.body;
        EXPECT_EQ(reply.body.find("<nu:NotUnderstood xmlns:nu=\"http://www.w3.org/2003/05/"
                                  "soap-envelope\" qname=\"q:trace\" xmlns:q=\"urn:h\"/>") !=
                      std::string::npos,
                  c.soap12)
            << reply.body;
    }
}

// A handler that understands a block makes it legal; the service sees every block.
TEST(EngineServer, HandlersAndServicesReachTheHeaderBlocks) {
    const std::string header = "<s:Header><h:understood xmlns:h=\"urn:h\" s:mustUnderstand=\"1\"/>"
                               "<plain>x</plain></s:Header>";
    for (bool v12 : {false, true}) {
        SCOPED_TRACE(v12);
        RawReply reply =
            post("/ostrak/services/TestService/describe", v12 ? kSoap12Type : kSoap11Type,
                 v12 ? soap12("<x/>", header) : soap11("<x/>", header));
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(element(reply.body, "headers"), "{urn:h}understood(understood) {}plain");
    }
    RawReply plain = post("/ostrak/services/TestService/describe", kSoap11Type, soap11("<x/>"));
    EXPECT_NE(plain.body.find("<headers/>"), std::string::npos) << plain.body;
}

// An envelope of another version, or of none, is a VersionMismatch that names what is read
// here; a SOAP 1.1 envelope gets a SOAP 1.1 answer whatever its content type said.
TEST(EngineServer, VersionMismatchListsTheSupportedEnvelopes) {
    const std::string unknown = "<s:Envelope xmlns:s=\"urn:some:future:envelope\"><s:Body>" +
                                std::string(kEchoRequest) + "</s:Body></s:Envelope>";
    struct Case {
        const char* what;
        const char* type;
        std::string body;
        const char* answer_type;
        const char* answer_namespace;
    } cases[] = {
        {"unknown envelope as SOAP 1.1", kSoap11Type, unknown, "text/xml",
         "http://schemas.xmlsoap.org/soap/envelope/"},
        {"unknown envelope as SOAP 1.2", kSoap12Type, unknown, "application/soap+xml",
         "http://www.w3.org/2003/05/soap-envelope"},
        {"SOAP 1.1 envelope as SOAP 1.2", kSoap12Type, soap11(kEchoRequest), "text/xml",
         "http://schemas.xmlsoap.org/soap/envelope/"},
        {"SOAP 1.2 envelope as SOAP 1.1", kSoap11Type, soap12(kEchoRequest), "text/xml",
         "http://schemas.xmlsoap.org/soap/envelope/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawReply reply = post("/ostrak/services/EchoService", c.type, c.body);
        EXPECT_EQ(reply.status, 500);
        EXPECT_NE(reply.head.find(std::string("Content-Type: ") + c.answer_type), std::string::npos)
            << reply.head;
        EXPECT_NE(reply.body.find(std::string("<soapenv:Envelope xmlns:soapenv=\"") +
                                  c.answer_namespace + "\"><soapenv:Header><upg:Upgrade"),
                  std::string::npos)
            << reply.body;
        EXPECT_NE(reply.body.find("soapenv:VersionMismatch"), std::string::npos);
        EXPECT_NE(reply.body.find("<upg:SupportedEnvelope qname=\"upg:Envelope\"/>"
                                  "<upg:SupportedEnvelope qname=\"soap11:Envelope\""),
                  std::string::npos)
            << reply.body;
    }
}

// Text from the request that goes into a fault (here the path, with bytes that are not
// UTF-8) still makes a well-formed message.
TEST(EngineServer, FaultsStayWellFormedWhateverTheRequestHeld) {
    Env env;
    for (const char* path : {"/ostrak/services/Echo%FF%FEService", "/ostrak/services/%01%02/x",
                             "/ostrak/services/"
                             "%ED%A0%80"}) {
        SCOPED_TRACE(path);
        RawReply reply = post(path, kSoap11Type, soap11(kEchoRequest));
        EXPECT_EQ(reply.status, 404);
        dendrix_node_t* parsed =
            dendrix_parser_parse_buffer(env, reply.body.data(), reply.body.size());
        EXPECT_NE(parsed, nullptr) << reply.body << "\n" << env.errorMessage();
        EXPECT_NE(reply.body.find("soapenv:Client"), std::string::npos) << reply.body;
        dendrix_node_free_tree(env, parsed);
    }
}

// Echoed QName texts under elements that declare many prefixes (as many as the parser lets
// one element declare) keep what they name, and each copy declares only the one it uses.
TEST(EngineServer, EchoesQNameTextsUnderManyDeclarations) {
    auto declarations = [](int first) {
        std::string text;
        for (int i = first; i < first + 60; ++i) {
            text += " xmlns:p" + std::to_string(i) + "=\"urn:p" + std::to_string(i) + "\"";
        }
        return text;
    };
    std::string children;
    for (int i = 0; i < 4000; ++i) {
        children += "<e:text>p59:x</e:text>";
    }
    RawReply reply = post("/ostrak/services/EchoService", kSoap11Type,
                          "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"" +
                              declarations(0) + "><s:Body" + declarations(60) +
                              "><e:echo xmlns:e=\"urn:orvane:echo\">" + children +
                              "</e:echo></s:Body></s:Envelope>");
    ASSERT_EQ(reply.status, 200) << reply.body.substr(0, 500);
    const std::string copy = "<e:text xmlns:p59=\"urn:p59\">p59:x</e:text>";
    size_t copies = 0;
    for (size_t at = reply.body.find(copy); at != std::string::npos;
         at = reply.body.find(copy, at + copy.size())) {
        ++copies;
    }
    EXPECT_EQ(copies, 4000u);
    EXPECT_EQ(reply.body.find("xmlns:p0="), std::string::npos);
    EXPECT_EQ(reply.body.find("xmlns:p60="), std::string::npos);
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
         400, "document type declaration"},
        {"root not an Envelope",
         httpRequest("POST", echo, kSoap11Type, "<Envelope><Body/></Envelope>"), 500,
         "not a SOAP 1.1 or SOAP 1.2 Envelope"},
        {"no Body",
         httpRequest("POST", echo, kSoap11Type,
                     "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>"),
         500, "has no Body"},
        {"empty Body", httpRequest("POST", echo, kSoap11Type, soap11("")), 500, "Body is empty"},
        {"two Bodies",
         httpRequest("POST", echo, kSoap11Type,
                     soap11(kEchoRequest)
                         .insert(soap11(kEchoRequest).size() - 13,
                                 "<s:Body>" + std::string(kEchoRequest) + "</s:Body>")),
         500, "more than one Body"},
        {"element after the Body in SOAP 1.2",
         httpRequest("POST", echo, kSoap12Type,
                     soap12(kEchoRequest).insert(soap12(kEchoRequest).size() - 13, "<after/>")),
         400, "element after its Body"},
        {"Body with two elements",
         httpRequest("POST", echo, kSoap11Type, soap11(std::string(kEchoRequest) + kEchoRequest)),
         500, "more than one element"},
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
    // The server closes the connection without sending any response, so the status keeps its
    // initial 0.
    EXPECT_EQ(status, 0);
    // With an idle timeout of 1 second the bound is 6 seconds. That is below the 10 seconds after
    // which rawExchange stops waiting by itself, so a server that never closed would fail here.
    EXPECT_LT(waited, std::chrono::seconds(TestServer::kIdleTimeoutSeconds + 5));
    expectEchoStillWorks();
}

TEST(EngineServer, StopFinishesTheRequestsInFlight) {
    // A separate server, because stopping the shared one would break the other tests.
    TestServer server(2);
    ASSERT_NE(server.port(), 0u);
    // Written by the caller thread and read here after join, so it needs no lock.
    RawReply reply;
    std::thread caller([&] {
        reply = rawExchange(server.port(), httpRequest("POST", "/ostrak/services/TestService/sleep",
                                                       kSoap11Type, soap11("<sleep>400</sleep>")));
    });
    // Gives the request time to reach the operation, which sleeps for 400 ms. About 250 ms of its
    // work are then left when stop is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    server.stop();
    caller.join();
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("sleepResponse"), std::string::npos) << reply.body;
    // The port number is still known after stop, but nothing accepts connections there, so the
    // status is 0.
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
