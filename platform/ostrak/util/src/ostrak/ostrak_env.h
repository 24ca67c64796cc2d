/* The environment every engine function takes first: allocator, error record and log. */
#ifndef OSTRAK_ENV_H
#define OSTRAK_ENV_H

#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_error.h>
#include <ostrak/ostrak_log.h>

OSTRAK_EXTERN_C_BEGIN

/* An environment is used by one thread at a time, because its error record keeps the last
 * failure of that thread's calls. Threads that share an allocator and a log each take an
 * environment of their own (ostrak_env_create_child). */
typedef struct ostrak_env ostrak_env_t;

/* A complete environment: the default allocator, an error record and a log appending to
 * log_file (null: standard error) at the given level. Null when out of memory.
 * The caller frees it with ostrak_env_free, which frees all three. */
ostrak_env_t* ostrak_env_create_all(const char* log_file, ostrak_log_levels_t level);

/* An environment from existing parts, which it takes over: ostrak_env_free frees the
 * allocator, the error record and the log. error null: a new record is made; log null: the
 * environment does not log. Null when allocator is null or out of memory (the parts then
 * stay the caller's). */
ostrak_env_t* ostrak_env_create_with_error_log(ostrak_allocator_t* allocator, ostrak_error_t* error,
                                               ostrak_log_t* log);

/* An environment with a new error record and no log, taking over the allocator. */
ostrak_env_t* ostrak_env_create(ostrak_allocator_t* allocator);

/* An environment for another thread or request: a new error record of its own, sharing the
 * parent's allocator and log, which it does not free. The parent must outlive it.
 * Null when parent is null or out of memory. Free with ostrak_env_free. */
ostrak_env_t* ostrak_env_create_child(const ostrak_env_t* parent);

/* Frees the environment and the parts it owns. Null is ignored. */
void ostrak_env_free(ostrak_env_t* env);

/* The parts; null for a null environment (and the log of an environment without one).
 * Borrowed: they stay the environment's. */
ostrak_allocator_t* ostrak_env_get_allocator(const ostrak_env_t* env);
ostrak_error_t* ostrak_env_get_error(const ostrak_env_t* env);
ostrak_log_t* ostrak_env_get_log(const ostrak_env_t* env);

/* Records a failure in the environment's error record (see ostrak_error_set) and returns
 * OSTRAK_FAILURE, so a function can end with "return ostrak_env_set_error(...)". */
ostrak_status_t ostrak_env_set_error(const ostrak_env_t* env, int number, const char* format, ...)
    OSTRAK_PRINTF_FORMAT(3, 4);

/* Resets the environment's error record. */
void ostrak_env_clear_error(const ostrak_env_t* env);

OSTRAK_EXTERN_C_END

#endif
