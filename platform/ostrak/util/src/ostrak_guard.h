// The one guard at the C boundary of the engine's libraries: no exception leaves an exported
// function (internal).
#ifndef OSTRAK_GUARD_H
#define OSTRAK_GUARD_H

#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_error.h>

#include <exception>
#include <new>

namespace ostrak {

// Runs body and returns what it returns; an exception escaping it becomes `failed`, with the
// environment's error set: OSTRAK_ERROR_NO_MEMORY for std::bad_alloc, else
// OSTRAK_ERROR_INVALID_PARAM with the exception's text.
template <typename Result, typename Body>
Result guarded(const ostrak_env_t* env, Result failed, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
    } catch (const std::exception& e) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM, "%s", e.what());
    } catch (...) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM, "unknown exception");
    }
    return failed;
}

} // namespace ostrak

#endif
