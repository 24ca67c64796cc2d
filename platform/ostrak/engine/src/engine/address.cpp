// Service and operation names of a request address, as std::strings.
#include "address.h"

#include <ostrak/ostrak_url.h>

#include "ostrak_service_address.h"

namespace ostrak {

bool serviceAndOperation(const ostrak_env_t* env, const char* address, std::string& service,
                         std::string& operation) {
    if (address == nullptr) {
        return false;
    }
    ServiceAddress names;
    if (!readServiceAddress(address, names)) {
        // Refused the same way by the C function, which sets the error that says why.
        ostrak_parse_request_url_for_svc_and_op(env, address);
        return false;
    }
    service.assign(names.service);
    operation.assign(names.operation);
    return true;
}

} // namespace ostrak
