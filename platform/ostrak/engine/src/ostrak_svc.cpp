// Engine services: a named service with its operations, its string parameters and, on the
// server, the skeleton of the service library that implements it.
#include <ostrak/ostrak_svc.h>

#include "engine/records.h"

#include <ostrak/ostrak_string.h>

using ostrak::guarded;

extern "C" {

// Keeps a named service as a record with a list of operations and a list of name and value pairs,
// both searched from the front. The service owns its operations: adding one hands it over for
// good, whether or not the call succeeds, and freeing the service frees them all. Lookups return
// borrowed pointers, or null when nothing matches, without recording an error. An operation can be
// found by name, by qualified name or by SOAP action.
ostrak_svc_t* ostrak_svc_create(const ostrak_env_t* env, const char* name) {
    if (name == nullptr || *name == '\0') {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "service name is missing");
        return nullptr;
    }
    return guarded<ostrak_svc_t*>(env, nullptr, [&] {
        auto* svc = new ostrak_svc();
        svc->name = name;
        return svc;
    });
}

void ostrak_svc_free(const ostrak_env_t* env, ostrak_svc_t* svc) {
    if (svc == nullptr) {
        return;
    }
    if (svc->skeleton != nullptr && svc->library) {
        using Remove = int (*)(ostrak_svc_skeleton_t*, const ostrak_env_t*);
        if (auto remove =
                reinterpret_cast<Remove>(svc->library->symbol("ostrak_remove_instance"))) {
            remove(svc->skeleton, env);
        }
    }
    for (ostrak_op_t* op : svc->ops) {
        ostrak_op_free(env, op);
    }
    delete svc; // unloads the library last
}

const char* ostrak_svc_get_name(const ostrak_env_t*, const ostrak_svc_t* svc) {
    return svc != nullptr ? svc->name.c_str() : nullptr;
}

ostrak_status_t ostrak_svc_add_op(const ostrak_env_t* env, ostrak_svc_t* svc, ostrak_op_t* op) {
    if (svc == nullptr || op == nullptr) {
        ostrak_op_free(env, op);
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                    "service or operation is null");
    }
    const char* name = ostrak_op_get_name(env, op);
    if (ostrak_svc_get_op_with_name(env, svc, name) != nullptr) {
        ostrak_status_t status =
            ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                 "service %s already has an operation %s", svc->name.c_str(), name);
        ostrak_op_free(env, op);
        return status;
    }
    ostrak_status_t status = guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        svc->ops.push_back(op);
        return OSTRAK_SUCCESS;
    });
    if (status != OSTRAK_SUCCESS) {
        ostrak_op_free(env, op);
    }
    return status;
}

ostrak_op_t* ostrak_svc_get_op_with_name(const ostrak_env_t* env, const ostrak_svc_t* svc,
                                         const char* name) {
    if (svc == nullptr || name == nullptr) {
        return nullptr;
    }
    for (ostrak_op_t* op : svc->ops) {
        if (ostrak_strcmp(ostrak_op_get_name(env, op), name) == 0) {
            return op;
        }
    }
    return nullptr;
}

ostrak_op_t* ostrak_svc_get_op_with_qname(const ostrak_env_t* env, const ostrak_svc_t* svc,
                                          const ostrak_qname_t* qname) {
    if (svc == nullptr || qname == nullptr) {
        return nullptr;
    }
    for (ostrak_op_t* op : svc->ops) {
        if (ostrak_qname_equals(env, op->qname, qname)) {
            return op;
        }
    }
    return nullptr;
}

ostrak_op_t* ostrak_svc_get_op_with_soap_action(const ostrak_env_t*, const ostrak_svc_t* svc,
                                                const char* action) {
    if (svc == nullptr || action == nullptr || *action == '\0') {
        return nullptr;
    }
    for (ostrak_op_t* op : svc->ops) {
        if (op->has_action && op->action == action) {
            return op;
        }
    }
    return nullptr;
}

ostrak_status_t ostrak_svc_set_param(const ostrak_env_t* env, ostrak_svc_t* svc, const char* name,
                                     const char* value) {
    if (svc == nullptr || name == nullptr || value == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "parameter is null");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        for (auto& param : svc->params) {
            if (param.first == name) {
                param.second = value;
                return OSTRAK_SUCCESS;
            }
        }
        svc->params.emplace_back(name, value);
        return OSTRAK_SUCCESS;
    });
}

const char* ostrak_svc_get_param(const ostrak_env_t*, const ostrak_svc_t* svc, const char* name) {
    if (svc == nullptr || name == nullptr) {
        return nullptr;
    }
    for (const auto& param : svc->params) {
        if (param.first == name) {
            return param.second.c_str();
        }
    }
    return nullptr;
}

const char* ostrak_svc_get_wsdl_path(const ostrak_env_t*, const ostrak_svc_t* svc) {
    return svc != nullptr && !svc->wsdl_path.empty() ? svc->wsdl_path.c_str() : nullptr;
}

} // extern "C"
