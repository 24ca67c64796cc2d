// Handlers: steps the engine runs, in the configured order, on every request it dispatches.
#include <ostrak/ostrak_handler.h>

#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_string.h>

namespace {

ostrak_status_t freeHandler(ostrak_handler_t* handler, const ostrak_env_t* env) {
    if (handler == nullptr) {
        return OSTRAK_FAILURE;
    }
    OSTRAK_FREE(env, handler->name);
    OSTRAK_FREE(env, handler->ops);
    OSTRAK_FREE(env, handler);
    return OSTRAK_SUCCESS;
}

const char* handlerName(const ostrak_handler_t* handler, const ostrak_env_t*) {
    return handler != nullptr ? handler->name : nullptr;
}

// Stands in as invoke until the handler's maker sets another one, so a new handler can be run at
// once.
ostrak_status_t passOn(ostrak_handler_t*, const ostrak_env_t*, ostrak_msg_ctx_t*) {
    return OSTRAK_SUCCESS;
}

} // namespace

extern "C" {

ostrak_handler_t* ostrak_handler_create(const ostrak_env_t* env) {
    auto* handler = static_cast<ostrak_handler_t*>(OSTRAK_MALLOC(env, sizeof(ostrak_handler_t)));
    auto* ops =
        static_cast<ostrak_handler_ops_t*>(OSTRAK_MALLOC(env, sizeof(ostrak_handler_ops_t)));
    // Either allocation may have succeeded alone, so both pointers are given back.
    if (handler == nullptr || ops == nullptr) {
        OSTRAK_FREE(env, handler);
        OSTRAK_FREE(env, ops);
        ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
        return nullptr;
    }
    ops->free = &freeHandler;
    ops->get_name = &handlerName;
    ops->invoke = &passOn;
    handler->ops = ops;
    handler->data = nullptr;
    handler->name = nullptr;
    return handler;
}

void ostrak_handler_free(const ostrak_env_t* env, ostrak_handler_t* handler) {
    if (handler == nullptr) {
        return;
    }
    if (handler->ops != nullptr && handler->ops->free != nullptr) {
        handler->ops->free(handler, env);
    } else {
        freeHandler(handler, env);
    }
}

} // extern "C"
