// Endpoint references: the address a message is sent to or arrived at.
#include <ostrak/ostrak_endpoint_ref.h>

#include "engine/records.h"

using ostrak::guarded;

extern "C" {

// The reference keeps the address in its own string, so the text from the caller is not needed
// afterwards.
ostrak_endpoint_ref_t* ostrak_endpoint_ref_create(const ostrak_env_t* env, const char* address) {
    if (address == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "endpoint address is null");
        return nullptr;
    }
    return guarded<ostrak_endpoint_ref_t*>(env, nullptr,
                                           [&] { return new ostrak_endpoint_ref{address}; });
}

// A null reference is accepted, as delete does nothing with it.
void ostrak_endpoint_ref_free(const ostrak_env_t*, ostrak_endpoint_ref_t* endpoint_ref) {
    delete endpoint_ref;
}

// The text lives only as long as the reference. Null for a null reference lets callers pass a
// target that was never set.
const char* ostrak_endpoint_ref_get_address(const ostrak_env_t*,
                                            const ostrak_endpoint_ref_t* endpoint_ref) {
    return endpoint_ref != nullptr ? endpoint_ref->address.c_str() : nullptr;
}

} // extern "C"
