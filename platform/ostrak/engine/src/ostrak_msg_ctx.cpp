// The message context of a request the engine dispatches: where it was sent, which service
// and operation it is for, and the replaceable entries that find them.
#include <ostrak/ostrak_msg_ctx.h>

#include "engine/address.h"
#include "engine/records.h"

#include <dendrix/dendrix_element.h>
#include <dendrix/dendrix_node.h>

using ostrak::guarded;

namespace {

// What every setter reports when it is given no context.
ostrak_status_t nullContext(const ostrak_env_t* env) {
    return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "message context is null");
}

// The service and operation names of the context's target address; empty when it has none.
std::pair<std::string, std::string> addressedNames(const ostrak_env_t* env,
                                                   const ostrak_msg_ctx_t* msg_ctx) {
    std::pair<std::string, std::string> names;
    const char* address = ostrak_endpoint_ref_get_address(env, msg_ctx->to);
    // An address outside the services is no error of the request here: nothing is found.
    if (address != nullptr &&
        !ostrak::serviceAndOperation(env, address, names.first, names.second)) {
        ostrak_env_clear_error(env);
    }
    return names;
}

// The default find_svc: takes the service name from the target address and looks it up in the
// configuration. It only returns the service; storing it in the context is left to the caller.
ostrak_svc_t* findAddressedService(ostrak_msg_ctx_t* msg_ctx, const ostrak_env_t* env) {
    return guarded<ostrak_svc_t*>(env, nullptr, [&]() -> ostrak_svc_t* {
        std::string name = addressedNames(env, msg_ctx).first;
        return name.empty() ? nullptr : ostrak_conf_get_svc(env, msg_ctx->conf, name.c_str());
    });
}

ostrak_op_t* findRequestedOperation(ostrak_msg_ctx_t* msg_ctx, const ostrak_env_t* env,
                                    ostrak_svc_t* svc) {
    return guarded<ostrak_op_t*>(env, nullptr, [&]() -> ostrak_op_t* {
        if (svc == nullptr) {
            return nullptr;
        }
        if (msg_ctx->op_from_address) {
            std::string name = addressedNames(env, msg_ctx).second;
            if (ostrak_op_t* op = ostrak_svc_get_op_with_name(env, svc, name.c_str())) {
                return op;
            }
        }
        if (msg_ctx->has_action) {
            if (ostrak_op_t* op =
                    ostrak_svc_get_op_with_soap_action(env, svc, msg_ctx->action.c_str())) {
                return op;
            }
        }
        dendrix_element_t* element = dendrix_node_get_element(env, msg_ctx->body_first_element);
        if (element == nullptr) {
            return nullptr;
        }
        return ostrak_svc_get_op_with_name(env, svc, dendrix_element_get_localname(env, element));
    });
}

} // namespace

extern "C" {

// Installs the default finders, which ostrak_msg_ctx_set_find_svc and ostrak_msg_ctx_set_find_op
// can replace. The configuration is only borrowed and must outlive the context.
ostrak_msg_ctx_t* ostrak_msg_ctx_create(const ostrak_env_t* env, ostrak_conf_t* conf) {
    return guarded<ostrak_msg_ctx_t*>(env, nullptr, [&] {
        auto* msg_ctx = new ostrak_msg_ctx();
        msg_ctx->conf = conf;
        msg_ctx->find_svc = &findAddressedService;
        msg_ctx->find_op = &findRequestedOperation;
        return msg_ctx;
    });
}

void ostrak_msg_ctx_free(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx) {
    if (msg_ctx == nullptr) {
        return;
    }
    ostrak_endpoint_ref_free(env, msg_ctx->to);
    delete msg_ctx;
}

ostrak_conf_t* ostrak_msg_ctx_get_conf(const ostrak_env_t*, const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr ? msg_ctx->conf : nullptr;
}

// Looks up a service of the configuration by name, regardless of the one set on this context, and
// leaves that one unchanged.
ostrak_svc_t* ostrak_msg_ctx_get_conf_svc(const ostrak_env_t* env, const ostrak_msg_ctx_t* msg_ctx,
                                          const char* name) {
    return msg_ctx != nullptr ? ostrak_conf_get_svc(env, msg_ctx->conf, name) : nullptr;
}

ostrak_bool_t ostrak_msg_ctx_get_server_side(const ostrak_env_t*, const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr && msg_ctx->server_side ? OSTRAK_TRUE : OSTRAK_FALSE;
}

ostrak_status_t ostrak_msg_ctx_set_server_side(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                               ostrak_bool_t server_side) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    msg_ctx->server_side = server_side != OSTRAK_FALSE;
    return OSTRAK_SUCCESS;
}

ostrak_bool_t ostrak_msg_ctx_get_is_op_from_address(const ostrak_env_t*,
                                                    const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr && msg_ctx->op_from_address ? OSTRAK_TRUE : OSTRAK_FALSE;
}

ostrak_status_t ostrak_msg_ctx_set_is_op_from_address(const ostrak_env_t* env,
                                                      ostrak_msg_ctx_t* msg_ctx,
                                                      ostrak_bool_t from_address) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    msg_ctx->op_from_address = from_address != OSTRAK_FALSE;
    return OSTRAK_SUCCESS;
}

// The reference stays with the context: it is valid until another one is set or the context is
// freed, and the caller must not free it.
ostrak_endpoint_ref_t* ostrak_msg_ctx_get_to(const ostrak_env_t*, const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr ? msg_ctx->to : nullptr;
}

ostrak_status_t ostrak_msg_ctx_set_to(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                      ostrak_endpoint_ref_t* to) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    if (msg_ctx->to != to) {
        ostrak_endpoint_ref_free(env, msg_ctx->to);
    }
    msg_ctx->to = to;
    return OSTRAK_SUCCESS;
}

ostrak_svc_t* ostrak_msg_ctx_get_svc(const ostrak_env_t*, const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr ? msg_ctx->svc : nullptr;
}

ostrak_status_t ostrak_msg_ctx_set_svc(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                       ostrak_svc_t* svc) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    msg_ctx->svc = svc;
    return OSTRAK_SUCCESS;
}

ostrak_op_t* ostrak_msg_ctx_get_op(const ostrak_env_t*, const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr ? msg_ctx->op : nullptr;
}

ostrak_status_t ostrak_msg_ctx_set_op(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                      ostrak_op_t* op) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    msg_ctx->op = op;
    return OSTRAK_SUCCESS;
}

// Reads from the service currently set on the context, so it is of use only after
// ostrak_msg_ctx_set_svc.
const char* ostrak_msg_ctx_get_svc_param(const ostrak_env_t* env, const ostrak_msg_ctx_t* msg_ctx,
                                         const char* name) {
    return msg_ctx != nullptr ? ostrak_svc_get_param(env, msg_ctx->svc, name) : nullptr;
}

// A null context reads as SOAP 1.1, so callers get a valid version in any case.
int ostrak_msg_ctx_get_soap_version(const ostrak_env_t*, const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr ? msg_ctx->soap_version : OSTRAK_SOAP_VERSION_11;
}

ostrak_status_t ostrak_msg_ctx_set_soap_version(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                                int version) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    if (version != OSTRAK_SOAP_VERSION_11 && version != OSTRAK_SOAP_VERSION_12) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM, "unknown SOAP version %d",
                                    version);
    }
    msg_ctx->soap_version = version;
    return OSTRAK_SUCCESS;
}

// Null means that no action was given, while an empty string is an action that was given but is
// empty.
const char* ostrak_msg_ctx_get_soap_action(const ostrak_env_t*, const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr && msg_ctx->has_action ? msg_ctx->action.c_str() : nullptr;
}

ostrak_status_t ostrak_msg_ctx_set_soap_action(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                               const char* action) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        msg_ctx->has_action = action != nullptr;
        msg_ctx->action = ostrak::orEmpty(action);
        return OSTRAK_SUCCESS;
    });
}

dendrix_node_t* ostrak_msg_ctx_get_body_first_element(const ostrak_env_t*,
                                                      const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr ? msg_ctx->body_first_element : nullptr;
}

ostrak_status_t ostrak_msg_ctx_set_body_first_element(const ostrak_env_t* env,
                                                      ostrak_msg_ctx_t* msg_ctx,
                                                      dendrix_node_t* node) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    msg_ctx->body_first_element = node;
    return OSTRAK_SUCCESS;
}

dendrix_node_t* ostrak_msg_ctx_get_soap_header(const ostrak_env_t*,
                                               const ostrak_msg_ctx_t* msg_ctx) {
    return msg_ctx != nullptr ? msg_ctx->soap_header : nullptr;
}

ostrak_status_t ostrak_msg_ctx_set_soap_header(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                               dendrix_node_t* header) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    msg_ctx->soap_header = header;
    msg_ctx->understood_headers.clear();
    return OSTRAK_SUCCESS;
}

ostrak_status_t ostrak_msg_ctx_set_header_understood(const ostrak_env_t* env,
                                                     ostrak_msg_ctx_t* msg_ctx,
                                                     dendrix_node_t* block) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    if (block == nullptr || msg_ctx->soap_header == nullptr ||
        dendrix_node_get_element(env, block) == nullptr ||
        dendrix_node_get_parent(env, block) != msg_ctx->soap_header) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "the node is not a header block of the request");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        if (ostrak_msg_ctx_is_header_understood(env, msg_ctx, block) == OSTRAK_FALSE) {
            msg_ctx->understood_headers.push_back(block);
        }
        return OSTRAK_SUCCESS;
    });
}

ostrak_bool_t ostrak_msg_ctx_is_header_understood(const ostrak_env_t*,
                                                  const ostrak_msg_ctx_t* msg_ctx,
                                                  const dendrix_node_t* block) {
    if (msg_ctx == nullptr || block == nullptr) {
        return OSTRAK_FALSE;
    }
    for (const dendrix_node_t* understood : msg_ctx->understood_headers) {
        if (understood == block) {
            return OSTRAK_TRUE;
        }
    }
    return OSTRAK_FALSE;
}

ostrak_status_t ostrak_msg_ctx_set_find_svc(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                            ostrak_msg_ctx_find_svc_func_t find_svc) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    msg_ctx->find_svc = find_svc;
    return OSTRAK_SUCCESS;
}

ostrak_status_t ostrak_msg_ctx_set_find_op(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                           ostrak_msg_ctx_find_op_func_t find_op) {
    if (msg_ctx == nullptr) {
        return nullContext(env);
    }
    msg_ctx->find_op = find_op;
    return OSTRAK_SUCCESS;
}

ostrak_svc_t* ostrak_msg_ctx_find_svc(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx) {
    if (msg_ctx == nullptr || msg_ctx->find_svc == nullptr) {
        return nullptr;
    }
    return msg_ctx->find_svc(msg_ctx, env);
}

ostrak_op_t* ostrak_msg_ctx_find_op(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                    ostrak_svc_t* svc) {
    if (msg_ctx == nullptr || msg_ctx->find_op == nullptr) {
        return nullptr;
    }
    return msg_ctx->find_op(msg_ctx, env, svc);
}

} // extern "C"
