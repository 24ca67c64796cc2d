// Qualified names.
#include <ostrak/ostrak_qname.h>

#include "ostrak_record.h"

#include <cstring>
#include <string>

// Holds an XML qualified name as its own copies of the local part, namespace URI and prefix. The
// strings are set at creation and only read afterwards, and cloning creates a new record from
// them. A null URI or prefix is stored as an empty string, so both forms mean the same. The prefix
// is carried along but does not count in comparisons.
struct ostrak_qname {
    ostrak_qname(const ostrak_allocator_t* allocator, const char* localpart, const char* uri,
                 const char* prefix)
        : allocator(allocator), localpart(localpart), uri(uri != nullptr ? uri : ""),
          prefix(prefix != nullptr ? prefix : "") {}

    const ostrak_allocator_t* allocator;
    std::string localpart;
    std::string uri;
    std::string prefix;
};

extern "C" {

ostrak_qname_t* ostrak_qname_create(const ostrak_env_t* env, const char* localpart,
                                    const char* namespace_uri, const char* prefix) {
    // Checked before the record is built, since std::string must not be constructed from a null
    // pointer.
    if (localpart == nullptr) {
        return ostrak::failWith<ostrak_qname_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                                "qualified name without local part");
    }
    auto* qname = ostrak::newRecord<ostrak_qname_t>(ostrak_env_get_allocator(env),
                                                    ostrak_env_get_allocator(env), localpart,
                                                    namespace_uri, prefix);
    // Null covers both a failed allocation of the record and a failed copy of its strings.
    if (qname == nullptr) {
        return ostrak::failWith<ostrak_qname_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return qname;
}

// The copy comes from the allocator of env, which need not be that of the original, and is freed
// on its own. A null name gives null without an error.
ostrak_qname_t* ostrak_qname_clone(const ostrak_env_t* env, const ostrak_qname_t* qname) {
    if (qname == nullptr) {
        return nullptr;
    }
    return ostrak_qname_create(env, qname->localpart.c_str(), qname->uri.c_str(),
                               qname->prefix.c_str());
}

void ostrak_qname_free(const ostrak_env_t*, ostrak_qname_t* qname) {
    if (qname != nullptr) {
        ostrak::deleteRecord(qname->allocator, qname);
    }
}

// The pointer is valid only while the name exists; a null name reads as an empty string.
const char* ostrak_qname_get_localpart(const ostrak_env_t*, const ostrak_qname_t* qname) {
    return qname != nullptr ? qname->localpart.c_str() : "";
}

const char* ostrak_qname_get_uri(const ostrak_env_t*, const ostrak_qname_t* qname) {
    return qname != nullptr ? qname->uri.c_str() : "";
}

const char* ostrak_qname_get_prefix(const ostrak_env_t*, const ostrak_qname_t* qname) {
    return qname != nullptr ? qname->prefix.c_str() : "";
}

// With the same URI, a:item and b:item are equal. Two null names are equal too, a null and a real
// one are not.
ostrak_bool_t ostrak_qname_equals(const ostrak_env_t*, const ostrak_qname_t* a,
                                  const ostrak_qname_t* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->localpart == b->localpart && a->uri == b->uri;
}

// Gives "{urn:shop}item", or plain "item" when the URI is empty. The result is a new string from
// the allocator of env, independent of the name.
char* ostrak_qname_to_string(const ostrak_env_t* env, const ostrak_qname_t* qname) {
    if (qname == nullptr) {
        return ostrak::failWith<char>(env, OSTRAK_ERROR_INVALID_NULL_PARAM);
    }
    try {
        const std::string text =
            qname->uri.empty() ? qname->localpart : "{" + qname->uri + "}" + qname->localpart;
        return ostrak::copyString(env, text.data(), text.size());
    } catch (...) {
        return ostrak::failWith<char>(env, OSTRAK_ERROR_NO_MEMORY);
    }
}

} // extern "C"
