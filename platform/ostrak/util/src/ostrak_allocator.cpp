// The engine's allocator: the C library's malloc family or a table of the caller's.
#include <ostrak/ostrak_allocator.h>

#include <cstdlib>

// Routes allocations through one table of three functions plus a user_data pointer handed back to
// them on each call. The allocator record is itself obtained from the table it stores, so it is
// released through that same table. Without a table from the caller, the C library's functions
// serve.
struct ostrak_allocator {
    ostrak_allocator_functions_t functions;
};

namespace {

void* libcMalloc(void*, size_t size) {
    return std::malloc(size);
}

void* libcRealloc(void*, void* ptr, size_t size) {
    return std::realloc(ptr, size);
}

void libcFree(void*, void* ptr) {
    std::free(ptr);
}

const ostrak_allocator_functions_t libcFunctions = {libcMalloc, libcRealloc, libcFree, nullptr};

} // namespace

extern "C" {

ostrak_allocator_t* ostrak_allocator_init(const ostrak_allocator_functions_t* functions) {
    const ostrak_allocator_functions_t& chosen = functions != nullptr ? *functions : libcFunctions;
    // A table lacking one function is refused as a whole, so later calls use the three pointers
    // untested.
    if (chosen.malloc_fn == nullptr || chosen.realloc_fn == nullptr || chosen.free_fn == nullptr) {
        return nullptr;
    }
    auto* allocator = static_cast<ostrak_allocator_t*>(
        chosen.malloc_fn(chosen.user_data, sizeof(ostrak_allocator_t)));
    if (allocator != nullptr) {
        allocator->functions = chosen;
    }
    return allocator;
}

void ostrak_allocator_free(ostrak_allocator_t* allocator) {
    if (allocator != nullptr) {
        // The table is copied out first because the record holding it is the memory being freed.
        const ostrak_allocator_functions_t functions = allocator->functions;
        functions.free_fn(functions.user_data, allocator);
    }
}

void* ostrak_allocator_alloc(const ostrak_allocator_t* allocator, size_t size) {
    if (allocator == nullptr) {
        return nullptr;
    }
    // A size of 0 becomes 1, since malloc(0) may return null and look like out of memory.
    return allocator->functions.malloc_fn(allocator->functions.user_data, size == 0 ? 1 : size);
}

void* ostrak_allocator_realloc(const ostrak_allocator_t* allocator, void* ptr, size_t size) {
    if (allocator == nullptr) {
        return nullptr;
    }
    // Here a size of 0 could also free ptr, so it becomes 1 as well.
    return allocator->functions.realloc_fn(allocator->functions.user_data, ptr,
                                           size == 0 ? 1 : size);
}

void ostrak_allocator_dealloc(const ostrak_allocator_t* allocator, void* ptr) {
    if (allocator != nullptr && ptr != nullptr) {
        allocator->functions.free_fn(allocator->functions.user_data, ptr);
    }
}

} // extern "C"
