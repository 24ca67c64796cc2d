// String helpers: null-safe comparison, copies through the allocator, formatting.
#include <ostrak/ostrak_string.h>

#include "ostrak_record.h"

#include <cstdio>
#include <cstring>

namespace ostrak {

// Formats in two passes: the first vsnprintf writes nothing and returns the length, the second
// fills the buffer. A va_list can be walked once, so the sizing pass uses a copy. On a false
// return, out is empty.
bool formatInto(std::string& out, const char* format, va_list args) {
    out.clear();
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length < 0) {
        return false;
    }
    try {
        // One extra byte holds the terminator that vsnprintf writes; the last resize drops it
        // again. For "ab", length is 2, the buffer is 3 and out ends with size 2.
        out.resize(static_cast<size_t>(length) + 1);
    } catch (...) {
        out.clear();
        return false;
    }
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(length));
    return true;
}

// Takes exactly length bytes, so text needs no terminator of its own. The caller owns the copy.
char* copyString(const ostrak_env_t* env, const char* text, size_t length) {
    auto* copy = static_cast<char*>(OSTRAK_MALLOC(env, length + 1));
    if (copy == nullptr) {
        return failWith<char>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

} // namespace ostrak

extern "C" {

int ostrak_strcmp(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) {
        // Null sorts before any string, even the empty one, and two nulls are equal.
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    }
    return std::strcmp(a, b);
}

char* ostrak_strdup(const ostrak_env_t* env, const char* s) {
    if (s == nullptr) {
        return nullptr;
    }
    return ostrak::copyString(env, s, std::strlen(s));
}

char* ostrak_strndup(const ostrak_env_t* env, const char* s, size_t n) {
    if (s == nullptr) {
        return nullptr;
    }
    return ostrak::copyString(env, s, strnlen(s, n));
}

// A null argument counts as empty, so two nulls still give an allocated empty string.
char* ostrak_stracat(const ostrak_env_t* env, const char* a, const char* b) {
    const size_t lengthA = a != nullptr ? std::strlen(a) : 0;
    const size_t lengthB = b != nullptr ? std::strlen(b) : 0;
    auto* joined = static_cast<char*>(OSTRAK_MALLOC(env, lengthA + lengthB + 1));
    if (joined == nullptr) {
        return ostrak::failWith<char>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    if (lengthA > 0) {
        std::memcpy(joined, a, lengthA);
    }
    if (lengthB > 0) {
        std::memcpy(joined + lengthA, b, lengthB);
    }
    joined[lengthA + lengthB] = '\0';
    return joined;
}

} // extern "C"
