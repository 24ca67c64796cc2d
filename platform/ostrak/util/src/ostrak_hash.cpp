// A hash table from copied byte-string keys to borrowed pointers.
#include <ostrak/ostrak_hash.h>

#include "ostrak_record.h"

#include <cstring>
#include <unordered_map>

// Maps byte strings to the caller's pointers on top of std::unordered_map. Keys are copied, while
// values are stored as given and never freed. A null value stands for no entry, so setting null
// removes the key. Iteration uses a separately allocated index, which is created at the first
// entry, advanced step by step and freed on reaching the end; the order of entries is unspecified.
struct ostrak_hash {
    explicit ostrak_hash(const ostrak_allocator_t* allocator) : allocator(allocator) {}

    const ostrak_allocator_t* allocator;
    std::unordered_map<std::string, void*> entries;
};

// A position during iteration. It needs the hash for the end test and for its allocator, so the
// hash must outlive it. Adding a key may rehash and invalidate the position, as does removing the
// entry it stands on; replacing a value does not.
struct ostrak_hash_index {
    ostrak_hash_index(const ostrak_hash_t* hash,
                      std::unordered_map<std::string, void*>::const_iterator at)
        : hash(hash), at(at) {}

    const ostrak_hash_t* hash;
    std::unordered_map<std::string, void*>::const_iterator at;
};

namespace {

// With OSTRAK_HASH_KEY_STRING the key ends at its NUL; an explicit length takes exactly that many
// bytes, NULs included. The key "ab" given as a string or as 2 bytes reaches the same entry.
std::string keyOf(const void* key, long keyLength) {
    const char* bytes = static_cast<const char*>(key);
    if (keyLength == OSTRAK_HASH_KEY_STRING) {
        return std::string(bytes);
    }
    return std::string(bytes, static_cast<size_t>(keyLength));
}

// A negative length passes only as OSTRAK_HASH_KEY_STRING; another one would become a huge size in
// keyOf.
bool validKey(const ostrak_env_t* env, const void* key, long keyLength) {
    if (key == nullptr || (keyLength < 0 && keyLength != OSTRAK_HASH_KEY_STRING)) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                             "hash key is null or its length invalid");
        return false;
    }
    return true;
}

} // namespace

extern "C" {

ostrak_hash_t* ostrak_hash_make(const ostrak_env_t* env) {
    auto* hash = ostrak::newRecord<ostrak_hash_t>(ostrak_env_get_allocator(env),
                                                  ostrak_env_get_allocator(env));
    if (hash == nullptr) {
        return ostrak::failWith<ostrak_hash_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return hash;
}

void ostrak_hash_free(const ostrak_env_t*, ostrak_hash_t* hash) {
    if (hash != nullptr) {
        ostrak::deleteRecord(hash->allocator, hash);
    }
}

ostrak_status_t ostrak_hash_set(const ostrak_env_t* env, ostrak_hash_t* hash, const void* key,
                                long key_length, void* value) {
    if (hash == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "hash is null");
    }
    if (!validKey(env, key, key_length)) {
        return OSTRAK_FAILURE;
    }
    try {
        if (value == nullptr) {
            // Removing an absent key changes nothing and still counts as success.
            hash->entries.erase(keyOf(key, key_length));
        } else {
            // An old pointer is overwritten without being returned, so a caller that owns it must
            // fetch it first.
            hash->entries[keyOf(key, key_length)] = value;
        }
    } catch (...) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
    }
    return OSTRAK_SUCCESS;
}

// Null means absent or failed: a bad key or lack of memory records an error, a missing key or a
// null hash does not.
void* ostrak_hash_get(const ostrak_env_t* env, const ostrak_hash_t* hash, const void* key,
                      long key_length) {
    if (hash == nullptr || !validKey(env, key, key_length)) {
        return nullptr;
    }
    try {
        auto found = hash->entries.find(keyOf(key, key_length));
        return found != hash->entries.end() ? found->second : nullptr;
    } catch (...) {
        return ostrak::failWith(env, OSTRAK_ERROR_NO_MEMORY);
    }
}

unsigned int ostrak_hash_count(const ostrak_env_t*, const ostrak_hash_t* hash) {
    return hash != nullptr ? static_cast<unsigned int>(hash->entries.size()) : 0;
}

// An empty table gives null without an error, so a loop over it simply does not run.
ostrak_hash_index_t* ostrak_hash_first(const ostrak_env_t* env, const ostrak_hash_t* hash) {
    if (hash == nullptr || hash->entries.empty()) {
        return nullptr;
    }
    auto* index =
        ostrak::newRecord<ostrak_hash_index_t>(hash->allocator, hash, hash->entries.begin());
    if (index == nullptr) {
        return ostrak::failWith<ostrak_hash_index_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return index;
}

// Once this returns null the index is already freed; ostrak_hash_index_free is for leaving a loop
// early.
ostrak_hash_index_t* ostrak_hash_next(const ostrak_env_t* env, ostrak_hash_index_t* index) {
    if (index == nullptr) {
        return nullptr;
    }
    ++index->at;
    if (index->at == index->hash->entries.end()) {
        ostrak_hash_index_free(env, index);
        return nullptr;
    }
    return index;
}

void ostrak_hash_index_free(const ostrak_env_t*, ostrak_hash_index_t* index) {
    if (index != nullptr) {
        ostrak::deleteRecord(index->hash->allocator, index);
    }
}

// Each output pointer may be null to skip that value. The key points into the table's own copy and
// is valid while the entry exists.
void ostrak_hash_this(const ostrak_env_t*, const ostrak_hash_index_t* index, const void** key,
                      long* key_length, void** value) {
    if (index == nullptr) {
        return;
    }
    if (key != nullptr) {
        *key = index->at->first.c_str();
    }
    if (key_length != nullptr) {
        *key_length = static_cast<long>(index->at->first.size());
    }
    if (value != nullptr) {
        *value = index->at->second;
    }
}

} // extern "C"
