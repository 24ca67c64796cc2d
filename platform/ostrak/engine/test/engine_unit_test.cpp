// Units of the engine: SOAP content types, envelopes and faults, the repository reader, and
// the service, operation, handler and message-context records.
#include "engine/envelope.h"
#include "engine/repository.h"
#include "engine/soap.h"
#include "engine/wsdl_documents.h"
#include "test_support.h"

#include <dendrix/dendrix.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace ostrak;
using ostrak_test::Env;

// Exercises the engine's parsers and records by direct calls, with no request sent over a socket.
// The SOAP tests feed content types and generated fault text to the parsers and compare what comes
// back. The repository test writes a small tree of descriptors into a temporary directory and
// reads it as a whole. The record tests build a configuration, a service, an operation and a
// message context by hand, and attach each to its owner before the lookups that depend on it.
TEST(EngineSoap, ReadsTheVersionAndActionFromTheContentType) {
    struct Case {
        const char* content_type;
        bool soap;
        SoapVersion version;
        const char* action;
    } cases[] = {
        {"text/xml", true, SoapVersion::Soap11, ""},
        {"Text/XML; charset=UTF-8", true, SoapVersion::Soap11, ""},
        {"application/soap+xml", true, SoapVersion::Soap12, ""},
        {"application/soap+xml;charset=utf-8;action=\"urn:a#b\"", true, SoapVersion::Soap12,
         "urn:a#b"},
        {"application/soap+xml; ACTION=urn:x ; charset=utf-8", true, SoapVersion::Soap12, "urn:x"},
        {"text/xml; action=\"ignored in 1.1\"", true, SoapVersion::Soap11, ""},
        {"application/xml", false, SoapVersion::Soap11, ""},
        {"text/xmlx", false, SoapVersion::Soap11, ""},
        {"", false, SoapVersion::Soap11, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content_type);
        // The outputs start afresh for each row, so a value left by an earlier row cannot satisfy
        // a later one.
        SoapVersion version = SoapVersion::Soap11;
        std::string action;
        bool has_action = false;
        // A mismatch here ends the whole test, because the outputs checked below mean something
        // only when the type was accepted as expected.
        ASSERT_EQ(parseSoapContentType(c.content_type, version, action, has_action), c.soap);
        if (c.soap) {
            EXPECT_EQ(version, c.version);
            EXPECT_EQ(action, c.action);
            // The flag is derived from the expected text: "urn:x" gives true, "" gives false. The
            // text/xml row with an action parameter therefore expects no action at all.
            EXPECT_EQ(has_action, *c.action != '\0');
        }
    }
}

// A reason holding markup and bytes XML cannot carry still makes a well-formed fault, which
// reads back with its code resolved to namespace and local name.
TEST(EngineSoap, FaultsReadBackWithTheirCodeAndEscapedReason) {
    Env env;
    const struct {
        std::string reason, readBack;
    } cases[] = {
        {"bad <input> & \"more\" 'quoted'", "bad <input> & \"more\" 'quoted'"},
        {"line\r\nbreak\ttab", "line\r\nbreak\ttab"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"latin-1 caf\xE9, cut \xE2\x82, bell \x07", "latin-1 caf?, cut ??, bell ?"},
        {"surrogate \xED\xA0\x80, overlong \xE0\x80\xAF, \xEF\xBF\xBE",
         "surrogate ???, overlong ???, ???"},
    };
    for (const auto& c : cases) {
        for (SoapVersion version : {SoapVersion::Soap11, SoapVersion::Soap12}) {
            SCOPED_TRACE(c.reason + " " + std::to_string(static_cast<int>(version)));
            std::string text = faultEnvelopeText(version, {FaultCode::Sender, c.reason, "", ""});
            Tree root(dendrix_parser_parse_buffer(env, text.data(), text.size()), TreeDeleter{env});
            ASSERT_TRUE(root) << text;
            EnvelopeParts parts;
            SoapFault problem;
            ASSERT_TRUE(readEnvelope(env, root.get(), parts, problem)) << problem.reason;
            EXPECT_EQ(parts.version, version);
            ReceivedFault fault;
            ASSERT_TRUE(readFault(env, parts.first_body_element, version, fault));
            const bool v11 = version == SoapVersion::Soap11;
            EXPECT_EQ(fault.code,
                      ReceivedFault::Name(envelopeNamespace(version), v11 ? "Client" : "Sender"));
            ASSERT_EQ(fault.reasons.size(), 1u);
            EXPECT_EQ(fault.reasons[0].second, c.readBack);
            EXPECT_EQ(fault.description,
                      std::string(v11 ? "soapenv:Client" : "soapenv:Sender") + ": " + c.readBack);
        }
    }
}

// The locations that name other documents of a description by relative path point at the
// service's address, joined to the directory of the document they are in; others stay.
TEST(EngineWsdlDocuments, RelativeLocationsPointAtTheServiceAndOthersStay) {
    Env env;
    const std::string text =
        "<d xmlns:xsd='http://www.w3.org/2001/XMLSchema' "
        "xmlns:wsdl='http://schemas.xmlsoap.org/wsdl/'>"
        "<xsd:import schemaLocation='a.xsd'/>"
        "<xsd:include schemaLocation='./sub/../b c.xsd'/>"
        "<xsd:redefine schemaLocation='../../up.xsd'/>"
        "<wsdl:import location='more.wsdl'/>"
        "<x><xsd:import namespace='urn:n' schemaLocation='deep/d.xsd'/></x>"
        "<xsd:import schemaLocation='http://example.org/x.xsd'/>"
        "<xsd:import schemaLocation='/etc/abs.xsd'/>"
        "<xsd:import schemaLocation='q.xsd?v=1'/>"
        "<xsd:import schemaLocation='urn:x:y'/>"
        "<other schemaLocation='not-a-reference.xsd'/>"
        "</d>";
    Tree root(dendrix_parser_parse_buffer(env, text.data(), text.size()), TreeDeleter{env});
    ASSERT_TRUE(root);
    WsdlDocuments documents("/srv/app/wsdl/S.wsdl", "S");
    ASSERT_TRUE(documents.pointReferencesAtService(env, root.get(), "schemas/x.xsd"));
    EnvString written(dendrix_node_to_string(env, root.get()), EnvStringDeleter{env});
    const std::string served = written.get();
    for (const char* expected :
         {"schemaLocation=\"S?xsd=schemas/a.xsd\"", "schemaLocation=\"S?xsd=schemas/b%20c.xsd\"",
          "schemaLocation=\"S?xsd=../up.xsd\"", "location=\"S?xsd=schemas/more.wsdl\"",
          "schemaLocation=\"S?xsd=schemas/deep/d.xsd\"",
          "schemaLocation=\"http://example.org/x.xsd\"", "schemaLocation=\"/etc/abs.xsd\"",
          "schemaLocation=\"q.xsd?v=1\"", "schemaLocation=\"urn:x:y\"",
          "schemaLocation=\"not-a-reference.xsd\""}) {
        EXPECT_NE(served.find(expected), std::string::npos) << expected << "\n" << served;
    }
    EXPECT_EQ(documents.fileOf(""), "/srv/app/wsdl/S.wsdl");
    EXPECT_EQ(documents.fileOf("../up.xsd"), "/srv/app/wsdl/../up.xsd");
}

TEST(EngineRepository, SkipsBrokenDescriptorsAndKeepsTheRest) {
    // A directory of its own: other builds on the machine run this test too.
    std::string pattern = ::testing::TempDir() + "ostrak_repository_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string root = pattern;
    auto write = [&](const std::string& path, const std::string& text) {
        std::system(("mkdir -p " + root + "/" + path.substr(0, path.rfind('/'))).c_str());
        std::ofstream(root + "/" + path) << text;
    };
    write("services/Good/service.xml",
          "<service><library>lib/x.so</library><parameter name=\"p\">v</parameter>"
          "<operation name=\"op\" action=\"urn:op\" "
          "pattern=\"urn:mep\"/><wsdl>a.wsdl</wsdl></service>");
    write("services/NoLibrary/service.xml", "<service name=\"NoLibrary\"/>");
    write("services/WithDtd/service.xml",
          "<!DOCTYPE service [<!ENTITY e \"x\">]><service><library>&e;</library></service>");
    write("services/WrongRoot/service.xml", "<module><library>x</library></module>");
    write("services/NoDescriptor/readme.txt", "nothing here");
    write("modules/mod/module.xml",
          "<module><library>m</library><handler name=\"A\"/><handler name=\"B\"/></module>");

    Repository repository;
    std::vector<std::string> errors;
    ASSERT_TRUE(readRepository(root, repository, errors));
    ASSERT_EQ(repository.services.size(), 1u);
    const ServiceDescriptor& good = repository.services[0];
    EXPECT_EQ(good.name, "Good");
    EXPECT_EQ(good.library, "lib/x.so");
    EXPECT_EQ(good.parameters, (std::vector<std::pair<std::string, std::string>>{{"p", "v"}}));
    ASSERT_EQ(good.operations.size(), 1u);
    EXPECT_EQ(good.operations[0].action, "urn:op");
    EXPECT_EQ(good.operations[0].pattern, "urn:mep");
    EXPECT_EQ(good.wsdl_path, "a.wsdl");
    ASSERT_EQ(repository.modules.size(), 1u);
    EXPECT_EQ(repository.modules[0].handlers, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(errors.size(), 4u); // NoLibrary, WithDtd, WrongRoot, and NoDescriptor's missing file

    EXPECT_EQ(resolveLibrary("/repo/services/S", "lib/x.so"), "/repo/services/S/lib/x.so");
    EXPECT_EQ(resolveLibrary("/repo/services/S", "/abs/x.so"), "/abs/x.so");
    EXPECT_EQ(resolveLibrary("/repo/services/S", "name"), "libname.so");

    Repository none;
    EXPECT_FALSE(readRepository(root + "/absent", none, errors));
    std::system(("rm -rf " + root).c_str());
}

TEST(EngineRecords, ServicesHoldOperationsAndParameters) {
    Env env;
    ostrak_conf_t* conf = ostrak_conf_create_empty(env);
    ostrak_svc_t* svc = ostrak_svc_create(env, "Calc");
    ostrak_qname_t* add = ostrak_qname_create(env, "add", "urn:calc", nullptr);
    ASSERT_EQ(ostrak_svc_add_op(env, svc, ostrak_op_create_with_qname(env, add)), OSTRAK_SUCCESS);
    // This is a new operation object with the same qualified name, so the refusal rests on the
    // name and not on the pointer.
    EXPECT_EQ(ostrak_svc_add_op(env, svc, ostrak_op_create_with_qname(env, add)), OSTRAK_FAILURE);
    ostrak_op_t* op = ostrak_svc_get_op_with_name(env, svc, "add");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(ostrak_svc_get_op_with_qname(env, svc, add), op);
    // No pattern was set, so in-out is the default.
    EXPECT_STREQ(ostrak_op_get_msg_exchange_pattern(env, op), OSTRAK_MEP_URI_IN_OUT);
    EXPECT_EQ(ostrak_svc_get_op_with_name(env, svc, "sub"), nullptr);
    EXPECT_EQ(ostrak_op_create_with_qname(env, nullptr), nullptr);
    ostrak_svc_set_param(env, svc, "OrvaneSystemRoot", "/first");
    ostrak_svc_set_param(env, svc, "OrvaneSystemRoot", "/second");
    EXPECT_STREQ(ostrak_svc_get_param(env, svc, "OrvaneSystemRoot"), "/second");
    EXPECT_EQ(ostrak_svc_get_param(env, svc, "OrvaneService"), nullptr);
    ASSERT_EQ(ostrak_conf_add_svc(env, conf, svc), OSTRAK_SUCCESS);
    // A second service named Calc is refused, and the lookup below still returns the first one.
    EXPECT_EQ(ostrak_conf_add_svc(env, conf, ostrak_svc_create(env, "Calc")), OSTRAK_FAILURE);
    EXPECT_EQ(ostrak_conf_get_svc(env, conf, "Calc"), svc);
    EXPECT_EQ(ostrak_conf_get_svc(env, conf, "Other"), nullptr);
    EXPECT_EQ(ostrak_conf_get_repository(env, conf), nullptr);
    ostrak_qname_free(env, add);

    // The message context's default entries find the addressed service and its operation.
    ostrak_msg_ctx_t* ctx = ostrak_msg_ctx_create(env, conf);
    EXPECT_EQ(ostrak_msg_ctx_find_svc(env, ctx), nullptr);
    ostrak_msg_ctx_set_to(
        env, ctx, ostrak_endpoint_ref_create(env, "http://h:9090/ostrak/services/Calc/add"));
    EXPECT_EQ(ostrak_msg_ctx_find_svc(env, ctx), svc);
    EXPECT_EQ(ostrak_msg_ctx_find_op(env, ctx, svc), nullptr); // the address is not yet the source
    // Just this flag changes between the two lookups, so it alone makes the "add" in the path
    // count.
    ostrak_msg_ctx_set_is_op_from_address(env, ctx, OSTRAK_TRUE);
    EXPECT_EQ(ostrak_msg_ctx_find_op(env, ctx, svc), op);
    ostrak_msg_ctx_set_svc(env, ctx, svc);
    EXPECT_STREQ(ostrak_msg_ctx_get_svc_param(env, ctx, "OrvaneSystemRoot"), "/second");
    EXPECT_EQ(ostrak_msg_ctx_get_conf_svc(env, ctx, "Calc"), svc);
    // A null finder replaces the default one, so nothing is found although the address is still
    // set.
    ostrak_msg_ctx_set_find_svc(env, ctx, nullptr);
    EXPECT_EQ(ostrak_msg_ctx_find_svc(env, ctx), nullptr);
    ostrak_msg_ctx_free(env, ctx);
    ostrak_conf_free(env, conf);
}

TEST(EngineRecords, HandlersStartWithATableWhoseInvokeCanBeReplaced) {
    Env env;
    ostrak_handler_t* handler = ostrak_handler_create(env);
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->ops, nullptr);
    EXPECT_EQ(handler->ops->invoke(handler, env, nullptr), OSTRAK_SUCCESS);
    // A lambda without captures converts to a plain function pointer, which is what the table
    // holds.
    handler->ops->invoke = [](ostrak_handler_t*, const ostrak_env_t*, ostrak_msg_ctx_t*) {
        return OSTRAK_FAILURE;
    };
    EXPECT_EQ(handler->ops->invoke(handler, env, nullptr), OSTRAK_FAILURE);
    ostrak_handler_free(env, handler);
}

TEST(EngineRecords, ARepositoryThatIsNoDirectoryIsAnError) {
    Env env;
    EXPECT_EQ(ostrak_conf_create(env, "/nonexistent/repository"), nullptr);
    // The error number is read before the next engine call, which uses the same env.
    EXPECT_EQ(env.errorNumber(), OSTRAK_ERROR_REPOSITORY_NOT_FOUND);
    EXPECT_EQ(ostrak_http_server_create(env, "/nonexistent/repository", nullptr), nullptr);
}
