// The replaced global operator new and delete of the out-of-memory tests, and their loop.
#include "failing_allocations.h"

#include <ostrak/ostrak_error.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// How many more allocations of this thread succeed before operator new fails; negative: all.
thread_local long allocationsLeft = -1;

} // namespace

// Every form is replaced, so that no block of the program comes from one allocator and goes
// back to another (the sanitizers' own operators would otherwise serve the forms left out).
void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) {
        --allocationsLeft;
    }
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return ::operator new(size, nothrow);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace ostrak_test {

void failEachAllocationOf(const ostrak_env_t* env, const char* what,
                          const std::function<bool()>& call) {
    for (long failing = 0;; ++failing) {
        ostrak_env_clear_error(env);
        allocationsLeft = failing;
        bool succeeded = false;
        try {
            succeeded = call();
        } catch (const std::bad_alloc&) {
            allocationsLeft = -1;
            FAIL() << what << ": std::bad_alloc left the call at allocation " << failing;
        }
        const bool ranOut = allocationsLeft == 0;
        allocationsLeft = -1;
        if (!ranOut) {
            return; // every allocation of the call succeeded
        }
        if (!succeeded) {
            EXPECT_NE(ostrak_error_get_number(ostrak_env_get_error(env)), OSTRAK_ERROR_NONE)
                << what << ": failed without an error at allocation " << failing;
        }
        ASSERT_LT(failing, 100000) << what;
    }
}

} // namespace ostrak_test
