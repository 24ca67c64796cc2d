// Service and operation names from a request address under /ostrak/services/.
#include <ostrak/ostrak_url.h>

#include "ostrak_record.h"
#include "ostrak_service_address.h"

extern "C" {

char** ostrak_parse_request_url_for_svc_and_op(const ostrak_env_t* env, const char* request) {
    if (request == nullptr) {
        return ostrak::failWith<char*>(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                       "request address is null");
    }
    ostrak::ServiceAddress names;
    if (!ostrak::readServiceAddress(request, names)) {
        ostrak_env_set_error(env, OSTRAK_ERROR_URL_NOT_SERVICE_PATH,
                             "not a service address under " OSTRAK_SERVICES_PATH ": %s", request);
        return nullptr;
    }
    auto** result = static_cast<char**>(OSTRAK_MALLOC(env, 2 * sizeof(char*)));
    if (result == nullptr) {
        return ostrak::failWith<char*>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    const bool has_operation = !names.operation.empty();
    result[0] = ostrak::copyString(env, names.service.data(), names.service.size());
    result[1] = has_operation
                    ? ostrak::copyString(env, names.operation.data(), names.operation.size())
                    : nullptr;
    if (result[0] == nullptr || (has_operation && result[1] == nullptr)) {
        OSTRAK_FREE(env, result[0]);
        OSTRAK_FREE(env, result[1]);
        OSTRAK_FREE(env, result);
        return ostrak::failWith<char*>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return result;
}

} // extern "C"
