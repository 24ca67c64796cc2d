// Client stubs: a service client set up for one endpoint.
#include <ostrak/ostrak_stub.h>

#include "engine/records.h"

// Bundles a service client with a destination already set, so that a caller needs only a URL and a
// payload to send. Creation checks the URL, builds the client and the endpoint reference, and
// moves the reference into the client's options. The stub owns just the client, which in turn owns
// the options and the service, so pointers from the getters die with the stub at the latest.
struct ostrak_stub {
    ostrak_svc_client_t* svc_client = nullptr;
};

namespace {

bool isHttpUrl(const std::string& uri) {
    auto scheme_end = uri.find("://");
    if (scheme_end == std::string::npos || scheme_end + 3 >= uri.size()) {
        return false;
    }
    std::string scheme = uri.substr(0, scheme_end);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme == "http" || scheme == "https";
}

} // namespace

extern "C" {

ostrak_stub_t* ostrak_stub_create_with_endpoint_uri_and_client_home(const ostrak_env_t* env,
                                                                    const char* endpoint_uri,
                                                                    const char* client_home) {
    return ostrak::guarded<ostrak_stub_t*>(env, nullptr, [&]() -> ostrak_stub_t* {
        if (endpoint_uri == nullptr || !isHttpUrl(endpoint_uri)) {
            ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                 "endpoint '%s' is not an http or https URL",
                                 endpoint_uri != nullptr ? endpoint_uri : "(null)");
            return nullptr;
        }
        ostrak_svc_client_t* client = ostrak_svc_client_create(env, client_home);
        if (client == nullptr) {
            return nullptr;
        }
        ostrak_endpoint_ref_t* to = ostrak_endpoint_ref_create(env, endpoint_uri);
        auto* stub = to != nullptr ? new (std::nothrow) ostrak_stub() : nullptr;
        if (stub == nullptr) {
            ostrak_endpoint_ref_free(env, to);
            ostrak_svc_client_free(env, client);
            ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
            return nullptr;
        }
        ostrak_options_set_to(env, ostrak_svc_client_get_options(env, client), to);
        stub->svc_client = client;
        return stub;
    });
}

void ostrak_stub_free(const ostrak_env_t* env, ostrak_stub_t* stub) {
    if (stub == nullptr) {
        return;
    }
    ostrak_svc_client_free(env, stub->svc_client);
    delete stub;
}

ostrak_svc_client_t* ostrak_stub_get_svc_client(const ostrak_env_t*, const ostrak_stub_t* stub) {
    return stub != nullptr ? stub->svc_client : nullptr;
}

ostrak_svc_t* ostrak_stub_get_svc(const ostrak_env_t* env, const ostrak_stub_t* stub) {
    return stub != nullptr ? ostrak_svc_client_get_svc(env, stub->svc_client) : nullptr;
}

ostrak_options_t* ostrak_stub_get_options(const ostrak_env_t* env, const ostrak_stub_t* stub) {
    return stub != nullptr ? ostrak_svc_client_get_options(env, stub->svc_client) : nullptr;
}

dendrix_node_t* ostrak_stub_send_receive(const ostrak_env_t* env, ostrak_stub_t* stub,
                                         const ostrak_qname_t* op_qname,
                                         const dendrix_node_t* payload) {
    if (stub == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "stub is null");
        return nullptr;
    }
    // The returned element belongs to the client: it is valid until the next request or until the
    // stub is freed. A null op_qname sends without an operation.
    return ostrak_svc_client_send_receive_with_op_qname(env, stub->svc_client, op_qname, payload);
}

} // extern "C"
