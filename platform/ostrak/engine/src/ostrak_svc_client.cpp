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

using ostrak::guarded;

struct ostrak_svc_client {
    std::string client_home;
    bool has_client_home = false;
    ostrak_options_t* options = nullptr;
    ostrak_svc_t* svc = nullptr;
    ostrak::HttpClient http;
    dendrix_node_t* last_response = nullptr; // the whole envelope of the last response
};

namespace {

void dropLastResponse(const ostrak_env_t* env, ostrak_svc_client_t* client) {
    dendrix_node_free_tree(env, client->last_response);
    client->last_response = nullptr;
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
    std::string request = ostrak::envelopeText(version, payload_text.get());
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
    ostrak::EnvelopeParts envelope;
    ostrak::SoapFault problem;
    bool is_envelope = root && ostrak::readEnvelope(env, root.get(), envelope, problem);
    std::string fault;
    if (is_envelope &&
        ostrak::readFault(env, envelope.first_body_element, envelope.version, fault)) {
        ostrak_env_set_error(env, OSTRAK_ERROR_SOAP_FAULT, "SOAP fault from %s (HTTP %ld): %s",
                             address, exchange.status, fault.c_str());
        return nullptr;
    }
    if (exchange.status != 200) {
        ostrak_env_set_error(env, OSTRAK_ERROR_HTTP_STATUS, "HTTP status %ld from %s",
                             exchange.status, address);
        return nullptr;
    }
    if (!is_envelope || envelope.first_body_element == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_RESPONSE_INVALID,
                             "the response from %s is not a SOAP envelope with a Body element%s%s",
                             address, root ? ": " : "", root ? problem.reason.c_str() : "");
        return nullptr;
    }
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
    return svc_client != nullptr && svc_client->has_client_home ? svc_client->client_home.c_str()
                                                                : nullptr;
}

dendrix_node_t* ostrak_svc_client_send_receive(const ostrak_env_t* env,
                                               ostrak_svc_client_t* svc_client,
                                               const dendrix_node_t* payload) {
    if (svc_client == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "service client is null");
        return nullptr;
    }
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
