// Client options: where a request goes, in which SOAP version, with which action and how
// long the client waits.
#include <ostrak/ostrak_options.h>

#include "engine/records.h"
#include "engine/soap.h"

using ostrak::guarded;

extern "C" {

// Plain C accessors over one options record, which owns the endpoint reference stored in it. Each
// setter refuses null options, and the version, action and timeout setters check their value
// before storing it, so a refused call leaves the earlier setting in place. Getters accept null
// options and answer with null or a default. A service client reads the record afresh for each
// request, so a change takes effect from the next send.
ostrak_options_t* ostrak_options_create(const ostrak_env_t* env) {
    return guarded<ostrak_options_t*>(env, nullptr, [] { return new ostrak_options(); });
}

void ostrak_options_free(const ostrak_env_t* env, ostrak_options_t* options) {
    if (options == nullptr) {
        return;
    }
    ostrak_endpoint_ref_free(env, options->to);
    delete options;
}

ostrak_status_t ostrak_options_set_to(const ostrak_env_t* env, ostrak_options_t* options,
                                      ostrak_endpoint_ref_t* to) {
    if (options == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "options are null");
    }
    if (options->to != to) {
        ostrak_endpoint_ref_free(env, options->to);
    }
    options->to = to;
    return OSTRAK_SUCCESS;
}

ostrak_endpoint_ref_t* ostrak_options_get_to(const ostrak_env_t*, const ostrak_options_t* options) {
    return options != nullptr ? options->to : nullptr;
}

ostrak_status_t ostrak_options_set_soap_version(const ostrak_env_t* env, ostrak_options_t* options,
                                                int version) {
    if (options == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "options are null");
    }
    if (version != OSTRAK_SOAP_VERSION_11 && version != OSTRAK_SOAP_VERSION_12) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "SOAP version %d is neither 1 (SOAP 1.1) nor 2 (SOAP 1.2)",
                                    version);
    }
    options->soap_version = version;
    return OSTRAK_SUCCESS;
}

int ostrak_options_get_soap_version(const ostrak_env_t*, const ostrak_options_t* options) {
    return options != nullptr ? options->soap_version : OSTRAK_SOAP_VERSION_11;
}

ostrak_status_t ostrak_options_set_action(const ostrak_env_t* env, ostrak_options_t* options,
                                          const char* action) {
    if (options == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "options are null");
    }
    if (!ostrak::validSoapAction(action)) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "a SOAP action must not hold control characters or quotes");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        options->action = ostrak::orEmpty(action);
        return OSTRAK_SUCCESS;
    });
}

const char* ostrak_options_get_action(const ostrak_env_t*, const ostrak_options_t* options) {
    // An empty action reads as null, so callers see a single form of "not set". The pointer refers
    // to the record's own string and lasts until the action is changed or the options are freed.
    return options != nullptr && !options->action.empty() ? options->action.c_str() : nullptr;
}

ostrak_status_t ostrak_options_set_timeout_in_milli_seconds(const ostrak_env_t* env,
                                                            ostrak_options_t* options,
                                                            long timeout_ms) {
    if (options == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "options are null");
    }
    if (timeout_ms <= 0) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "timeout must be positive, not %ld ms", timeout_ms);
    }
    options->timeout_ms = timeout_ms;
    return OSTRAK_SUCCESS;
}

long ostrak_options_get_timeout_in_milli_seconds(const ostrak_env_t*,
                                                 const ostrak_options_t* options) {
    return options != nullptr ? options->timeout_ms : OSTRAK_OPTIONS_DEFAULT_TIMEOUT_MS;
}

} // extern "C"
