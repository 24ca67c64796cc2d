// calculator_ws_client: calls the Calculator sample's SOAP service through the engine's client
// API alone (no runtime): one request element, one blocking call, the answer printed.
#include <dendrix/dendrix.h>
#include <ostrak/ostrak_engine.h>
#include <ostrak/ostrak_util.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace {

constexpr const char* calculatorNamespace = "http://sample/calculator";
constexpr const char* defaultOperation = "add";
constexpr const char* defaultParam1 = "40";
constexpr const char* defaultParam2 = "8";
constexpr const char* defaultEndpoint = "http://localhost:9090/ostrak/services/CalculatorService";
constexpr const char* defaultClientHome = "../../deploy";

struct EnvFree {
    void operator()(ostrak_env_t* env) const { ostrak_env_free(env); }
};
using Env = std::unique_ptr<ostrak_env_t, EnvFree>;

// Frees what belongs to one environment: the stub, a detached tree, a qualified name, an output.
struct Release {
    const ostrak_env_t* env;
    void operator()(ostrak_stub_t* stub) const { ostrak_stub_free(env, stub); }
    void operator()(dendrix_node_t* tree) const { dendrix_node_free_tree(env, tree); }
    void operator()(ostrak_qname_t* name) const { ostrak_qname_free(env, name); }
    void operator()(dendrix_output_t* output) const { dendrix_output_free(env, output); }
    void operator()(char* text) const { OSTRAK_FREE(env, text); }
};
template <class T> using Owned = std::unique_ptr<T, Release>;

void printHelp(const char* program) {
    std::printf("Usage : %s [operation] [param1] [param2] [endpoint_url]\n", program);
    std::printf("use -h for help\n");
    std::printf("default operation add\n");
    std::printf("default param1 %s\n", defaultParam1);
    std::printf("default param2 %s\n", defaultParam2);
    std::printf("default endpoint_url %s\n", defaultEndpoint);
    std::printf("NOTE: command line arguments must appear in given order, with trailing ones "
                "being optional\n");
}

// The node serialised by a memory writer with or without the XML declaration; null on failure.
Owned<char> serialise(const ostrak_env_t* env, const dendrix_node_t* node, int declaration) {
    dendrix_xml_writer_t* writer = dendrix_xml_writer_create_for_memory(
        env, nullptr, declaration, 0, DENDRIX_XML_WRITER_TYPE_BUFFER);
    if (writer == nullptr) {
        return Owned<char>(nullptr, Release{env});
    }
    Owned<dendrix_output_t> output(dendrix_output_create(env, writer), Release{env});
    if (!output) {
        dendrix_xml_writer_free(env, writer);
        return Owned<char>(nullptr, Release{env});
    }
    if (dendrix_node_serialize(env, node, output.get()) != OSTRAK_SUCCESS) {
        return Owned<char>(nullptr, Release{env});
    }
    return Owned<char>(dendrix_xml_writer_get_xml(env, writer), Release{env});
}

// <ns1:OPERATION xmlns:ns1="http://sample/calculator"><ns1:a>P1</ns1:a><ns1:b>P2</ns1:b>:
// the operation's input element as Calculator.wsdl declares it (children qualified).
Owned<dendrix_node_t> buildRequest(const ostrak_env_t* env, const char* operation,
                                   const char* param1, const char* param2) {
    dendrix_namespace_t* ns = dendrix_namespace_create(env, calculatorNamespace, "ns1");
    dendrix_node_t* root = nullptr;
    dendrix_element_create(env, nullptr, operation, ns, &root);
    Owned<dendrix_node_t> request(root, Release{env});
    if (request) {
        const char* values[] = {param1, param2};
        const char* names[] = {"a", "b"};
        for (int i = 0; i < 2; ++i) {
            dendrix_node_t* child = nullptr;
            dendrix_element_t* element = dendrix_element_create(env, root, names[i], ns, &child);
            if (element == nullptr || dendrix_element_set_text(env, element, values[i]) !=
                                          OSTRAK_SUCCESS) {
                request.reset();
                break;
            }
        }
    }
    dendrix_namespace_free(env, ns);
    return request;
}

// The stub with the calculator's operations, each out-in and named without namespace.
Owned<ostrak_stub_t> createStub(const ostrak_env_t* env, const char* endpoint,
                                const char* clientHome) {
    Owned<ostrak_stub_t> stub(
        ostrak_stub_create_with_endpoint_uri_and_client_home(env, endpoint, clientHome),
        Release{env});
    if (!stub) {
        if (ostrak_error_get_number(ostrak_env_get_error(env)) == OSTRAK_ERROR_NONE) {
            ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                 "No client stub for the endpoint %s", endpoint);
        }
        return stub;
    }
    for (const char* name : {"add", "sub", "mul", "div"}) {
        Owned<ostrak_qname_t> qname(ostrak_qname_create(env, name, "", nullptr), Release{env});
        ostrak_op_t* op = ostrak_op_create_with_qname(env, qname.get());
        if (op != nullptr) {
            ostrak_op_set_msg_exchange_pattern(env, op, OSTRAK_MEP_URI_OUT_IN);
            ostrak_svc_add_op(env, ostrak_stub_get_svc(env, stub.get()), op);
        }
    }
    return stub;
}

} // namespace

int main(int argc, char** argv) {
    Env env(ostrak_env_create_all("CalculatorService_blocking.log", OSTRAK_LOG_LEVEL_TRACE));
    if (!env) {
        std::printf("Calculator stub invoke FAILED!\n");
        return 1;
    }
    const ostrak_env_t* e = env.get();

    const char* operation = argc > 1 ? argv[1] : defaultOperation;
    if (ostrak_strcmp(operation, "-h") == 0) {
        printHelp(argv[0]);
        return 0;
    }
    const char* param1 = argc > 2 ? argv[2] : defaultParam1;
    const char* param2 = argc > 3 ? argv[3] : defaultParam2;
    const char* endpoint = argc > 4 ? argv[4] : defaultEndpoint;
    const char* clientHome = std::getenv("OSTRAKC_HOME");
    if (clientHome == nullptr) {
        clientHome = defaultClientHome;
    }

    std::printf("Using endpoint : %s\n", endpoint);
    std::printf("\nInvoking operation %s with params %s and %s\n", operation, param1, param2);

    Owned<dendrix_node_t> request = buildRequest(e, operation, param1, param2);
    if (request) {
        if (Owned<char> text = serialise(e, request.get(), 0)) {
            OSTRAK_LOG_DEBUG(e, "\nSending OM node in XML : %s \n", text.get());
        }
    }

    dendrix_node_t* response = nullptr;
    Owned<ostrak_stub_t> stub = createStub(e, endpoint, clientHome);
    if (stub && request) {
        // Whatever the element names: the service takes the operation from the element.
        Owned<ostrak_qname_t> add(ostrak_qname_create(e, "add", "", nullptr), Release{e});
        response = ostrak_stub_send_receive(e, stub.get(), add.get(), request.get());
    }
    if (response == nullptr) {
        const ostrak_error_t* error = ostrak_env_get_error(e);
        OSTRAK_LOG_ERROR(e, "Stub invoke FAILED: Error code: %d :: %s",
                         ostrak_error_get_number(error), ostrak_error_get_message(error));
        std::printf("Calculator stub invoke FAILED!\n");
        return 1;
    }

    if (Owned<char> text{dendrix_node_to_string(e, response), Release{e}}) {
        std::printf("\nOM returned = %s\n", text.get());
    }
    dendrix_node_t* result = dendrix_node_get_node_type(e, response) == DENDRIX_NODE_ELEMENT
                                 ? dendrix_node_get_first_element_child(e, response)
                                 : nullptr;
    const char* value =
        result != nullptr ? dendrix_element_get_text(e, dendrix_node_get_element(e, result))
                          : nullptr;
    if (value != nullptr) {
        std::printf("\nResult = %s\n", value);
    } else if (Owned<char> text = serialise(e, response, 1)) {
        std::printf("\nReceived invalid OM as result : %s\n", text.get());
    }
    return 0;
}
