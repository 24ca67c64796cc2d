// Engine operations: an operation of a service, named by a qualified name, with its message
// exchange pattern and the SOAP action that selects it.
#include <ostrak/ostrak_op.h>

#include "engine/records.h"
#include "engine/soap.h"

using ostrak::guarded;

extern "C" {

ostrak_op_t* ostrak_op_create_with_qname(const ostrak_env_t* env, const ostrak_qname_t* qname) {
    if (qname == nullptr || *ostrak_qname_get_localpart(env, qname) == '\0') {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "operation name is missing");
        return nullptr;
    }
    return guarded<ostrak_op_t*>(env, nullptr, [&]() -> ostrak_op_t* {
        auto op = std::make_unique<ostrak_op>();
        op->qname = ostrak_qname_clone(env, qname);
        if (op->qname == nullptr) {
            return nullptr;
        }
        return op.release();
    });
}

void ostrak_op_free(const ostrak_env_t* env, ostrak_op_t* op) {
    if (op == nullptr) {
        return;
    }
    ostrak_qname_free(env, op->qname);
    delete op;
}

const ostrak_qname_t* ostrak_op_get_qname(const ostrak_env_t*, const ostrak_op_t* op) {
    return op != nullptr ? op->qname : nullptr;
}

// The text belongs to the operation's qualified name and lasts only as long as the operation.
const char* ostrak_op_get_name(const ostrak_env_t* env, const ostrak_op_t* op) {
    return op != nullptr ? ostrak_qname_get_localpart(env, op->qname) : nullptr;
}

ostrak_status_t ostrak_op_set_msg_exchange_pattern(const ostrak_env_t* env, ostrak_op_t* op,
                                                   const char* pattern_uri) {
    if (op == nullptr || pattern_uri == nullptr || *pattern_uri == '\0') {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                    "message exchange pattern is missing");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        op->mep = pattern_uri;
        return OSTRAK_SUCCESS;
    });
}

const char* ostrak_op_get_msg_exchange_pattern(const ostrak_env_t*, const ostrak_op_t* op) {
    return op != nullptr ? op->mep.c_str() : nullptr;
}

ostrak_status_t ostrak_op_set_soap_action(const ostrak_env_t* env, ostrak_op_t* op,
                                          const char* action) {
    if (op == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "operation is null");
    }
    if (!ostrak::validSoapAction(action)) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "a SOAP action must not hold control characters or quotes");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        op->has_action = action != nullptr;
        op->action = ostrak::orEmpty(action);
        return OSTRAK_SUCCESS;
    });
}

const char* ostrak_op_get_soap_action(const ostrak_env_t*, const ostrak_op_t* op) {
    return op != nullptr && op->has_action ? op->action.c_str() : nullptr;
}

} // extern "C"
