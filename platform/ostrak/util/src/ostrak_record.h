// Records of the engine's libraries, allocated through an engine allocator (internal).
#ifndef OSTRAK_RECORD_H
#define OSTRAK_RECORD_H

#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_env.h>

#include <cstdarg>
#include <new>
#include <string>
#include <utility>

namespace ostrak {

// Constructs a T in memory of the allocator; null when out of memory or construction throws.
template <typename T, typename... Args>
T* newRecord(const ostrak_allocator_t* allocator, Args&&... args) {
    void* memory = ostrak_allocator_alloc(allocator, sizeof(T));
    if (memory == nullptr) {
        return nullptr;
    }
    try {
        return new (memory) T(std::forward<Args>(args)...);
    } catch (...) {
        ostrak_allocator_dealloc(allocator, memory);
        return nullptr;
    }
}

// Destroys a record made by newRecord with the same allocator. Null is ignored.
template <typename T>
void deleteRecord(const ostrak_allocator_t* allocator, T* record) {
    if (record == nullptr) {
        return;
    }
    record->~T();
    ostrak_allocator_dealloc(allocator, record);
}

// Reports a failure in the environment's error record (which may be absent) and returns null,
// for functions that hand out a record.
template <typename T = void>
T* failWith(const ostrak_env_t* env, int number, const char* detail = nullptr) {
    if (detail == nullptr) {
        ostrak_env_set_error(env, number, nullptr);
    } else {
        ostrak_env_set_error(env, number, "%s", detail);
    }
    return nullptr;
}

// Formats printf-style into out (replacing its content); false when the format fails or
// memory runs out (out is then empty).
bool formatInto(std::string& out, const char* format, va_list args) OSTRAK_PRINTF_FORMAT(2, 0);

// A copy of text of the given length from the environment's allocator, NUL-terminated.
char* copyString(const ostrak_env_t* env, const char* text, size_t length);

} // namespace ostrak

#endif
