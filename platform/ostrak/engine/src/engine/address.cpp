// Service and operation names of a request address, as std::strings.
#include "address.h"

#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_url.h>

namespace ostrak {

bool serviceAndOperation(const ostrak_env_t* env, const char* address, std::string& service,
                         std::string& operation) {
    char** names =
        address != nullptr ? ostrak_parse_request_url_for_svc_and_op(env, address) : nullptr;
    if (names == nullptr) {
        return false;
    }
    service = names[0] != nullptr ? names[0] : "";
    operation = names[1] != nullptr ? names[1] : "";
    OSTRAK_FREE(env, names[0]);
    OSTRAK_FREE(env, names[1]);
    OSTRAK_FREE(env, names);
    return true;
}

} // namespace ostrak
