// OstrakDispatcher: the SOAP engine's handler module that sends requests for composite
// services to the engine service "OrvaneService" and its operation "execute".
#include "orvane/sca/ws/OstrakDispatcher.h"

#include <ostrak/ostrak_engine.h>
#include <ostrak/ostrak_util.h>

namespace {

constexpr const char* handlerName = "OrvaneDispatcher";
constexpr const char* engineServiceName = "OrvaneService";
constexpr const char* operationName = "execute";

void releaseModule(ostrak_module_t* module, const ostrak_env_t* env) {
    if (module->ops != nullptr) {
        OSTRAK_FREE(env, module->ops);
        module->ops = nullptr;
    }
    if (module->handler_create_func_map != nullptr) {
        ostrak_hash_free(env, module->handler_create_func_map);
        module->handler_create_func_map = nullptr;
    }
    OSTRAK_FREE(env, module);
}

} // namespace

extern "C" {

int ostrak_get_instance(ostrak_module_t** module, const ostrak_env_t* env) {
    auto* made = static_cast<ostrak_module_t*>(OSTRAK_MALLOC(env, sizeof(ostrak_module_t)));
    auto* ops = static_cast<ostrak_module_ops_t*>(OSTRAK_MALLOC(env, sizeof(ostrak_module_ops_t)));
    if (made == nullptr || ops == nullptr || module == nullptr) {
        OSTRAK_FREE(env, made);
        OSTRAK_FREE(env, ops);
        return OSTRAK_FAILURE;
    }
    *ops = ostrak_module_ops_t{&OstrakDispatcher_moduleInit, &OstrakDispatcher_moduleShutdown,
                               &OstrakDispatcher_fillHandlerCreateMap};
    made->ops = ops;
    made->handler_create_func_map = nullptr;
    *module = made;
    return OSTRAK_SUCCESS;
}

int ostrak_remove_instance(ostrak_module_t* module, const ostrak_env_t* env) {
    if (module == nullptr) {
        return OSTRAK_FAILURE;
    }
    releaseModule(module, env);
    return OSTRAK_SUCCESS;
}

int OstrakDispatcher_moduleInit(ostrak_module_t*, const ostrak_env_t*, ostrak_conf_t*,
                                const char*) {
    return OSTRAK_SUCCESS;
}

int OstrakDispatcher_moduleShutdown(ostrak_module_t* module, const ostrak_env_t* env) {
    releaseModule(module, env);
    return OSTRAK_SUCCESS;
}

int OstrakDispatcher_fillHandlerCreateMap(ostrak_module_t* module, const ostrak_env_t* env) {
    if (env == nullptr) {
        return OSTRAK_FAILURE;
    }
    module->handler_create_func_map = ostrak_hash_make(env);
    if (module->handler_create_func_map == nullptr) {
        return OSTRAK_FAILURE;
    }
    ostrak_handler_create_func_t create = &OstrakDispatcher_create;
    ostrak_hash_set(env, module->handler_create_func_map, handlerName, OSTRAK_HASH_KEY_STRING,
                    reinterpret_cast<void*>(create));
    return OSTRAK_SUCCESS;
}

ostrak_handler_t* OstrakDispatcher_create(const ostrak_env_t* env, const ostrak_qname_t*) {
    ostrak_handler_t* handler = ostrak_handler_create(env);
    if (handler != nullptr && handler->ops != nullptr) {
        handler->ops->invoke = &OstrakDispatcher_invoke;
    }
    return handler;
}

int OstrakDispatcher_invoke(ostrak_handler_t*, const ostrak_env_t* env, ostrak_msg_ctx_t* msgCtx) {
    if (env == nullptr) {
        return OSTRAK_FAILURE;
    }
    if (!ostrak_msg_ctx_get_server_side(env, msgCtx)) {
        return OSTRAK_SUCCESS;
    }
    ostrak_msg_ctx_set_find_svc(env, msgCtx, &OstrakDispatcher_findService);
    ostrak_msg_ctx_set_find_op(env, msgCtx, &OstrakDispatcher_findOperation);
    ostrak_svc_t* service = ostrak_msg_ctx_get_svc(env, msgCtx);
    if (service == nullptr) {
        service = ostrak_msg_ctx_find_svc(env, msgCtx);
        if (service != nullptr) {
            ostrak_msg_ctx_set_svc(env, msgCtx, service);
        }
    }
    if (ostrak_msg_ctx_get_op(env, msgCtx) != nullptr) {
        return OSTRAK_SUCCESS;
    }
    if (service != nullptr) {
        if (ostrak_op_t* operation = ostrak_msg_ctx_find_op(env, msgCtx, service)) {
            ostrak_msg_ctx_set_op(env, msgCtx, operation);
        }
    }
    return OSTRAK_SUCCESS;
}

ostrak_svc_t* OstrakDispatcher_findService(ostrak_msg_ctx_t* msgCtx, const ostrak_env_t* env) {
    if (env == nullptr) {
        return nullptr;
    }
    ostrak_svc_t* service = ostrak_msg_ctx_get_conf_svc(env, msgCtx, engineServiceName);
    if (service != nullptr) {
        OSTRAK_LOG_DEBUG(env, "Service found using target endpoint address");
    }
    return service;
}

ostrak_op_t* OstrakDispatcher_findOperation(ostrak_msg_ctx_t*, const ostrak_env_t* env,
                                            ostrak_svc_t* service) {
    if (env == nullptr) {
        return nullptr;
    }
    ostrak_qname_t* name = ostrak_qname_create(env, operationName, nullptr, nullptr);
    if (name == nullptr) {
        return nullptr;
    }
    ostrak_op_t* operation = ostrak_svc_get_op_with_qname(env, service, name);
    ostrak_qname_free(env, name);
    if (operation != nullptr) {
        OSTRAK_LOG_DEBUG(env, "OrvaneService execute operation found");
    }
    return operation;
}

} // extern "C"
