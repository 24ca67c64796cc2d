// The environment: allocator, error record and log, owned or shared with a parent.
#include <ostrak/ostrak_env.h>

#include "ostrak_record.h"

// Bundles the allocator, error record and log that other functions receive through one pointer. An
// environment made directly owns all three, while a child has its own error record and borrows the
// allocator and log of its parent, so failures stay apart but log lines go to the same place.
// Children must therefore be freed before their parent.
struct ostrak_env {
    ostrak_allocator_t* allocator;
    ostrak_error_t* error;
    ostrak_log_t* log;
    bool ownsAllocatorAndLog;
};

extern "C" {

ostrak_env_t* ostrak_env_create_all(const char* log_file, ostrak_log_levels_t level) {
    ostrak_allocator_t* allocator = ostrak_allocator_init(nullptr);
    ostrak_log_t* log = ostrak_log_create(allocator, nullptr, log_file);
    ostrak_error_t* error = ostrak_error_create(allocator);
    ostrak_env_t* env = nullptr;
    if (log != nullptr && error != nullptr) {
        ostrak_log_set_level(log, level);
        env = ostrak_env_create_with_error_log(allocator, error, log);
    }
    // Nothing has taken ownership at this point, so the parts are released here, the allocator
    // last because the other two came from it. The free functions accept null for a part that
    // could not be made.
    if (env == nullptr) {
        ostrak_error_free(error);
        ostrak_log_free(log);
        ostrak_allocator_free(allocator);
    }
    return env;
}

// On success the environment takes over the allocator, error and log; on failure the caller keeps
// what it passed in. A null error gets a new record, a null log stays null.
ostrak_env_t* ostrak_env_create_with_error_log(ostrak_allocator_t* allocator, ostrak_error_t* error,
                                               ostrak_log_t* log) {
    if (allocator == nullptr) {
        return nullptr;
    }
    ostrak_error_t* ownError = error != nullptr ? error : ostrak_error_create(allocator);
    auto* env = ownError != nullptr ? ostrak::newRecord<ostrak_env_t>(allocator) : nullptr;
    if (env == nullptr) {
        if (error == nullptr) {
            ostrak_error_free(ownError);
        }
        return nullptr;
    }
    *env = ostrak_env_t{allocator, ownError, log, true};
    return env;
}

ostrak_env_t* ostrak_env_create(ostrak_allocator_t* allocator) {
    return ostrak_env_create_with_error_log(allocator, nullptr, nullptr);
}

ostrak_env_t* ostrak_env_create_child(const ostrak_env_t* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    ostrak_error_t* error = ostrak_error_create(parent->allocator);
    auto* env = error != nullptr ? ostrak::newRecord<ostrak_env_t>(parent->allocator) : nullptr;
    if (env == nullptr) {
        ostrak_error_free(error);
        return nullptr;
    }
    *env = ostrak_env_t{parent->allocator, error, parent->log, false};
    return env;
}

void ostrak_env_free(ostrak_env_t* env) {
    if (env == nullptr) {
        return;
    }
    // Both values are read before the record is destroyed: the allocator has to release the record
    // first and can only then be freed itself.
    ostrak_allocator_t* allocator = env->allocator;
    const bool ownsAllocatorAndLog = env->ownsAllocatorAndLog;
    ostrak_error_free(env->error);
    if (ownsAllocatorAndLog) {
        ostrak_log_free(env->log);
    }
    ostrak::deleteRecord(allocator, env);
    if (ownsAllocatorAndLog) {
        ostrak_allocator_free(allocator);
    }
}

ostrak_allocator_t* ostrak_env_get_allocator(const ostrak_env_t* env) {
    return env != nullptr ? env->allocator : nullptr;
}

ostrak_error_t* ostrak_env_get_error(const ostrak_env_t* env) {
    return env != nullptr ? env->error : nullptr;
}

ostrak_log_t* ostrak_env_get_log(const ostrak_env_t* env) {
    return env != nullptr ? env->log : nullptr;
}

// Returns OSTRAK_FAILURE on every path, so a caller can report and return in one statement. If the
// text cannot be formatted, the number is still recorded and its standard text is shown.
ostrak_status_t ostrak_env_set_error(const ostrak_env_t* env, int number, const char* format, ...) {
    if (env == nullptr || env->error == nullptr) {
        return OSTRAK_FAILURE;
    }
    // The null format also clears the message, so no text of an earlier failure survives under the
    // new number.
    ostrak_error_set(env->error, number, nullptr);
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        std::string detail;
        if (ostrak::formatInto(detail, format, args)) {
            ostrak_error_set_message(env->error, detail.c_str());
        }
        va_end(args);
    }
    return OSTRAK_FAILURE;
}

void ostrak_env_clear_error(const ostrak_env_t* env) {
    if (env != nullptr) {
        ostrak_error_reset(env->error);
    }
}

} // extern "C"
