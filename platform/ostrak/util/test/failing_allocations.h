// Test support for the engine's libraries when the C++ heap runs out. A test program that
// compiles failing_allocations.cpp replaces every form of the global operator new and delete
// with one that can be told to fail, so it must be a program of its own.
#pragma once

#include <ostrak/ostrak_env.h>

#include <functional>

namespace ostrak_test {

// Runs call with its first, second, ... allocation through operator new on this thread
// failing (std::bad_alloc, or null for the nothrow forms), until a run needs no failed
// allocation. No std::bad_alloc may leave call, and a run that fails (call returns false) at
// a failed allocation must leave an error in env. Allocations of other threads never fail.
void failEachAllocationOf(const ostrak_env_t* env, const char* what,
                          const std::function<bool()>& call);

} // namespace ostrak_test
