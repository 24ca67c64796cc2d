// Namespace records: a URI and the prefix to declare it with.
#include <dendrix/dendrix_namespace.h>

#include "dendrix_tree.h"
#include "ostrak_record.h"

extern "C" {

// The binding is checked before anything is allocated, so a refused URI and prefix leave nothing
// to release. The record keeps the allocator it was made with.
dendrix_namespace_t* dendrix_namespace_create(const ostrak_env_t* env, const char* uri,
                                              const char* prefix) {
    if (!dendrix::validBinding(uri, prefix)) {
        return ostrak::failWith<dendrix_namespace_t>(
            env, OSTRAK_ERROR_INVALID_PARAM,
            "namespace needs a URI and a prefix that may be bound to it");
    }
    auto* ns = ostrak::newRecord<dendrix_namespace_t>(ostrak_env_get_allocator(env),
                                                      ostrak_env_get_allocator(env), uri, prefix);
    if (ns == nullptr) {
        return ostrak::failWith<dendrix_namespace_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return ns;
}

// Uses the record's own allocator, not that of the environment passed in, so a record may be freed
// under another environment than the one that made it.
void dendrix_namespace_free(const ostrak_env_t*, dendrix_namespace_t* ns) {
    if (ns != nullptr) {
        ostrak::deleteRecord(ns->allocator, ns);
    }
}

// The text belongs to the record and goes with it; callers do not free it.
const char* dendrix_namespace_get_uri(const ostrak_env_t*, const dendrix_namespace_t* ns) {
    return ns != nullptr ? ns->uri.c_str() : nullptr;
}

const char* dendrix_namespace_get_prefix(const ostrak_env_t*, const dendrix_namespace_t* ns) {
    return ns != nullptr ? ns->prefix.c_str() : nullptr;
}

} // extern "C"
