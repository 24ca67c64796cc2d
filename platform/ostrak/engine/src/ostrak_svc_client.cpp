// The service client: sends a request element in a SOAP envelope over HTTP and hands back
// the first element of the response's Body. It keeps its connection open between requests.
#include <ostrak/ostrak_svc_client.h>

#include "engine/envelope.h"
#include "engine/http_client.h"
#include "engine/records.h"
#include "engine/soap.h"

#include <dendrix/dendrix_node.h>
#include <dendrix/dendrix_parser.h>
#include <ostrak/ostrak_msg_ctx.h>
#include <ostrak/ostrak_soap_fault.h>

#include <algorithm>

using ostrak::guarded;

struct ostrak_svc_client {
    std::string client_home;
    bool has_client_home = false;
    ostrak_options_t* options = nullptr;
    ostrak_svc_t* svc = nullptr;
    ostrak::HttpClient http;
    std::vector<dendrix_node_t*> headers;    // detached header blocks sent with each request
    dendrix_node_t* last_response = nullptr; // the whole envelope of the last response
    dendrix_node_t* last_header = nullptr;   // its Header, inside it
    std::unique_ptr<ostrak_soap_fault_t> last_fault;
};

namespace {

// An HTTP error keeps this much of the body the peer sent in its message.
constexpr size_t kBodyExcerptBytes = 1024;

void dropLastResponse(const ostrak_env_t* env, ostrak_svc_client_t* client) {
    client->last_fault.reset();
    client->last_header = nullptr;
    dendrix_node_free_tree(env, client->last_response);
    client->last_response = nullptr;
}

void dropHeaders(const ostrak_env_t* env, ostrak_svc_client_t* client) {
    for (dendrix_node_t* header : client->headers) {
        dendrix_node_free_tree(env, header);
    }
    client->headers.clear();
}

// The start of a body the peer sent, as one line of text for an error message: at most
// kBodyExcerptBytes, not cut inside a UTF-8 sequence, line breaks and control characters as
// spaces, runs of blanks as one.
std::string bodyExcerpt(const std::string& body) {
    size_t length = std::min(body.size(), kBodyExcerptBytes);
    if (length < body.size()) {
        while (length > 0 && (static_cast<unsigned char>(body[length]) & 0xC0u) == 0x80u) {
            --length;
        }
    }
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(body[i]);
        const bool blank = c < 0x20 || c == 0x7f || c == ' ';
        if (!blank) {
            text += static_cast<char>(c);
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return length < body.size() ? text + " ..." : text;
}

std::unique_ptr<ostrak_soap_fault_t> faultRecord(const ostrak_env_t* env,
                                                 const ostrak::ReceivedFault& received,
                                                 ostrak::SoapVersion version) {
    auto qname = [&](const ostrak::ReceivedFault::Name& name) {
        ostrak_soap_fault_t::QName made(
            ostrak_qname_create(env, name.second.c_str(), name.first.c_str(), nullptr));
        if (!made) {
            throw std::bad_alloc();
        }
        return made;
    };
    auto fault = std::make_unique<ostrak_soap_fault_t>();
    fault->soap_version = static_cast<int>(version);
    fault->code = qname(received.code);
    for (const auto& subcode : received.subcodes) {
        fault->subcodes.push_back(qname(subcode));
    }
    fault->reasons = received.reasons;
    fault->detail = received.detail;
    return fault;
}

// The client's header blocks, serialised for the Header of a request.
bool headersText(const ostrak_env_t* env, const ostrak_svc_client_t* client, std::string& out) {
    for (const dendrix_node_t* header : client->headers) {
        ostrak::EnvString text(dendrix_node_to_string(env, header), ostrak::EnvStringDeleter{env});
        if (!text) {
            return false;
        }
        out += text.get();
    }
    return true;
}

int transportError(ostrak::TransportFailure failure) {
    switch (failure) {
    case ostrak::TransportFailure::ConnectionRefused:
        return OSTRAK_ERROR_CONNECTION_REFUSED;
    case ostrak::TransportFailure::Timeout:
        return OSTRAK_ERROR_TIMEOUT;
    case ostrak::TransportFailure::Other:
        return OSTRAK_ERROR_TRANSPORT;
    case ostrak::TransportFailure::None:
        return OSTRAK_ERROR_NONE;
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets
    // compilers warn when a new enumerator is not handled.
    return OSTRAK_ERROR_TRANSPORT;
}

dendrix_node_t* sendReceive(const ostrak_env_t* env, ostrak_svc_client_t* client,
                            const ostrak_op_t* op, const dendrix_node_t* payload) {
    dropLastResponse(env, client);
    const char* address = ostrak_endpoint_ref_get_address(env, client->options->to);
    if (address == nullptr || *address == '\0') {
        ostrak_env_set_error(env, OSTRAK_ERROR_ENDPOINT_MISSING, "the options name no destination");
        return nullptr;
    }
    if (dendrix_node_get_node_type(env, payload) != DENDRIX_NODE_ELEMENT) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "the payload is not an element");
        return nullptr;
    }
    ostrak::EnvString payload_text(dendrix_node_to_string(env, payload),
                                   ostrak::EnvStringDeleter{env});
    if (!payload_text) {
        return nullptr;
    }
    auto version = client->options->soap_version == OSTRAK_SOAP_VERSION_12
                       ? ostrak::SoapVersion::Soap12
                       : ostrak::SoapVersion::Soap11;
    std::string action = client->options->action;
    if (action.empty() && op != nullptr && op->has_action) {
        action = op->action;
    }
    std::string header_text;
    if (!headersText(env, client, header_text)) {
        return nullptr;
    }
    std::string request = ostrak::envelopeText(version, payload_text.get(), header_text);
    ostrak::HttpExchange exchange;
    bool soap11 = version == ostrak::SoapVersion::Soap11;
    if (!client->http.post(address, ostrak::soapContentType(version, soap11 ? "" : action),
                           soap11 ? &action : nullptr, request, client->options->timeout_ms,
                           exchange)) {
        ostrak_env_set_error(env, transportError(exchange.failure), "%s: %s", address,
                             exchange.error.c_str());
        return nullptr;
    }
    ostrak::Tree root(dendrix_parser_parse_buffer(env, exchange.body.data(), exchange.body.size()),
                      ostrak::TreeDeleter{env});
    // The parser's own words say what is wrong with a body that is no XML it accepts (a
    // limit it went past, the line of a syntax error).
    const std::string unparsed =
        root ? "" : ostrak::orEmpty(ostrak_error_get_message(ostrak_env_get_error(env)));
    ostrak::EnvelopeParts envelope;
    ostrak::SoapFault problem;
    bool is_envelope = root && ostrak::readEnvelope(env, root.get(), envelope, problem);
    ostrak::ReceivedFault fault;
    if (is_envelope &&
        ostrak::readFault(env, envelope.first_body_element, envelope.version, fault)) {
        client->last_fault = faultRecord(env, fault, envelope.version);
        client->last_header = envelope.header;
        client->last_response = root.release();
        ostrak_env_set_error(env, OSTRAK_ERROR_SOAP_FAULT, "SOAP fault from %s (HTTP %ld): %s",
                             address, exchange.status, fault.description.c_str());
        return nullptr;
    }
    if (exchange.status != 200) {
        std::string excerpt = bodyExcerpt(exchange.body);
        ostrak_env_set_error(env, OSTRAK_ERROR_HTTP_STATUS, "HTTP status %ld from %s%s%s",
                             exchange.status, address, excerpt.empty() ? "" : ": ",
                             excerpt.c_str());
        return nullptr;
    }
    if (!is_envelope || envelope.first_body_element == nullptr) {
        std::string why = problem.reason;
        if (!root) {
            const std::string excerpt = bodyExcerpt(exchange.body);
            why = unparsed.empty() ? excerpt
                                   : unparsed + (excerpt.empty() ? "" : "; it begins: " + excerpt);
        }
        ostrak_env_set_error(env, OSTRAK_ERROR_RESPONSE_INVALID,
                             "the response from %s is not a SOAP envelope with a Body element%s%s",
                             address, why.empty() ? "" : ": ", why.c_str());
        return nullptr;
    }
    client->last_header = envelope.header;
    client->last_response = root.release();
    return envelope.first_body_element;
}

} // namespace

extern "C" {

ostrak_svc_client_t* ostrak_svc_client_create(const ostrak_env_t* env, const char* client_home) {
    return guarded<ostrak_svc_client_t*>(env, nullptr, [&]() -> ostrak_svc_client_t* {
        auto client = std::make_unique<ostrak_svc_client>();
        client->has_client_home = client_home != nullptr;
        client->client_home = ostrak::orEmpty(client_home);
        client->options = ostrak_options_create(env);
        client->svc = ostrak_svc_create(env, "anonymous");
        // The record holds plain pointers and has no destructor for them, so whichever part was
        // created is freed by hand. Both free functions accept null.
        if (client->options == nullptr || client->svc == nullptr) {
            ostrak_options_free(env, client->options);
            ostrak_svc_free(env, client->svc);
            return nullptr;
        }
        return client.release();
    });
}

void ostrak_svc_client_free(const ostrak_env_t* env, ostrak_svc_client_t* svc_client) {
    if (svc_client == nullptr) {
        return;
    }
    dropLastResponse(env, svc_client);
    dropHeaders(env, svc_client);
    ostrak_options_free(env, svc_client->options);
    ostrak_svc_free(env, svc_client->svc);
    delete svc_client;
}

ostrak_status_t ostrak_svc_client_set_options(const ostrak_env_t* env,
                                              ostrak_svc_client_t* svc_client,
                                              ostrak_options_t* options) {
    if (svc_client == nullptr || options == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                    "service client or options are null");
    }
    if (svc_client->options != options) {
        ostrak_options_free(env, svc_client->options);
    }
    svc_client->options = options;
    return OSTRAK_SUCCESS;
}

ostrak_options_t* ostrak_svc_client_get_options(const ostrak_env_t*,
                                                const ostrak_svc_client_t* svc_client) {
    return svc_client != nullptr ? svc_client->options : nullptr;
}

ostrak_svc_t* ostrak_svc_client_get_svc(const ostrak_env_t*,
                                        const ostrak_svc_client_t* svc_client) {
    return svc_client != nullptr ? svc_client->svc : nullptr;
}

const char* ostrak_svc_client_get_client_home(const ostrak_env_t*,
                                              const ostrak_svc_client_t* svc_client) {
    // The separate flag keeps a home given as an empty string apart from one given as null.
    return svc_client != nullptr && svc_client->has_client_home ? svc_client->client_home.c_str()
                                                                : nullptr;
}

ostrak_status_t ostrak_svc_client_add_header(const ostrak_env_t* env,
                                             ostrak_svc_client_t* svc_client,
                                             dendrix_node_t* header) {
    if (svc_client == nullptr || header == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                    "service client or header block is null");
    }
    if (dendrix_node_get_element(env, header) == nullptr ||
        dendrix_node_get_parent(env, header) != nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "a header block is an element without parent");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        svc_client->headers.push_back(header);
        return OSTRAK_SUCCESS;
    });
}

void ostrak_svc_client_remove_all_headers(const ostrak_env_t* env,
                                          ostrak_svc_client_t* svc_client) {
    if (svc_client != nullptr) {
        dropHeaders(env, svc_client);
    }
}

dendrix_node_t* ostrak_svc_client_get_response_soap_header(const ostrak_env_t*,
                                                           const ostrak_svc_client_t* svc_client) {
    return svc_client != nullptr ? svc_client->last_header : nullptr;
}

const ostrak_soap_fault_t* ostrak_svc_client_get_soap_fault(const ostrak_env_t*,
                                                            const ostrak_svc_client_t* svc_client) {
    return svc_client != nullptr ? svc_client->last_fault.get() : nullptr;
}

dendrix_node_t* ostrak_svc_client_send_receive(const ostrak_env_t* env,
                                               ostrak_svc_client_t* svc_client,
                                               const dendrix_node_t* payload) {
    if (svc_client == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "service client is null");
        return nullptr;
    }
    // No operation is passed, so the options are the only source of an action.
    return guarded<dendrix_node_t*>(env, nullptr,
                                    [&] { return sendReceive(env, svc_client, nullptr, payload); });
}

dendrix_node_t* ostrak_svc_client_send_receive_with_op_qname(const ostrak_env_t* env,
                                                             ostrak_svc_client_t* svc_client,
                                                             const ostrak_qname_t* op_qname,
                                                             const dendrix_node_t* payload) {
    if (svc_client == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "service client is null");
        return nullptr;
    }
    const ostrak_op_t* op = nullptr;
    if (op_qname != nullptr) {
        const char* name = ostrak_qname_get_localpart(env, op_qname);
        // Only the local part is compared, so the namespace of op_qname has no influence. An
        // unknown name fails before anything is sent and leaves the last response intact.
        op = ostrak_svc_get_op_with_name(env, svc_client->svc, name);
        if (op == nullptr) {
            ostrak_env_set_error(env, OSTRAK_ERROR_OPERATION_NOT_FOUND,
                                 "the client's service has no operation %s", name);
            return nullptr;
        }
    }
    return guarded<dendrix_node_t*>(env, nullptr,
                                    [&] { return sendReceive(env, svc_client, op, payload); });
}

} // extern "C"
