/* The engine's log: levelled, thread-safe lines with their source location, to a file or a
 * writer of the caller's. */
#ifndef OSTRAK_LOG_H
#define OSTRAK_LOG_H

#include <stdarg.h>

#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_defines.h>

OSTRAK_EXTERN_C_BEGIN

/* A line is written when its level is not above the log's level. */
typedef enum ostrak_log_levels {
    OSTRAK_LOG_LEVEL_CRITICAL = 0,
    OSTRAK_LOG_LEVEL_ERROR = 1,
    OSTRAK_LOG_LEVEL_WARNING = 2,
    OSTRAK_LOG_LEVEL_INFO = 3,
    OSTRAK_LOG_LEVEL_DEBUG = 4,
    OSTRAK_LOG_LEVEL_TRACE = 5
} ostrak_log_levels_t;

/* Name of a level ("critical", "error", "warning", "info", "debug", "trace"); static, never
 * null ("unknown" out of range). */
const char* ostrak_log_level_name(int level);

/* A writer of the caller's, replacing the file. write receives each complete line (without
 * the trailing newline) and is called under the log's lock, one line at a time.
 * free, when not null, is called with user_data when the log is freed. */
typedef struct ostrak_log_writer {
    void (*write)(void* user_data, ostrak_log_levels_t level, const char* line);
    void (*free)(void* user_data);
    void* user_data;
} ostrak_log_writer_t;

typedef struct ostrak_log ostrak_log_t;

/* Creates a log at level OSTRAK_LOG_LEVEL_INFO from the allocator, which must outlive it.
 * writer: null to write to a file, otherwise a writer that is copied (file_name is then not
 * used). file_name: the file lines are appended to (created when absent); null for standard
 * error. Logs naming the same file share one open file and one lock. A file that cannot be
 * opened sends the lines to standard error instead (and says so there).
 * Null only when allocator is null or out of memory. The caller owns the log: ostrak_log_free,
 * or hand it to an environment, which then frees it. */
ostrak_log_t* ostrak_log_create(ostrak_allocator_t* allocator, const ostrak_log_writer_t* writer,
                                const char* file_name);

/* Frees the log (closing its file when no other log uses it). Null is ignored. */
void ostrak_log_free(ostrak_log_t* log);

/* The level; null log: OSTRAK_LOG_LEVEL_CRITICAL. It may be changed while other threads write:
 * each line sees the old or the new level. */
ostrak_log_levels_t ostrak_log_get_level(const ostrak_log_t* log);
void ostrak_log_set_level(ostrak_log_t* log, ostrak_log_levels_t level);

/* True when a line of this level would be written. */
ostrak_bool_t ostrak_log_is_enabled(const ostrak_log_t* log, ostrak_log_levels_t level);

/* Writes one line "[YYYY-MM-DD hh:mm:ss.mmm] [level] file(line) message" when the level is
 * enabled; file is reduced to its last path component and may be null. A null log writes
 * nothing. Trailing newlines of the message are dropped (one message, one line). */
void ostrak_log_write(ostrak_log_t* log, ostrak_log_levels_t level, const char* file, int line,
                      const char* format, ...) OSTRAK_PRINTF_FORMAT(5, 6);
void ostrak_log_vwrite(ostrak_log_t* log, ostrak_log_levels_t level, const char* file, int line,
                       const char* format, va_list args) OSTRAK_PRINTF_FORMAT(5, 0);

/* One function per level, the engine's usual entries. */
void ostrak_log_impl_log_critical(ostrak_log_t* log, const char* file, int line, const char* format,
                                  ...) OSTRAK_PRINTF_FORMAT(4, 5);
void ostrak_log_impl_log_error(ostrak_log_t* log, const char* file, int line, const char* format,
                               ...) OSTRAK_PRINTF_FORMAT(4, 5);
void ostrak_log_impl_log_warning(ostrak_log_t* log, const char* file, int line, const char* format,
                                 ...) OSTRAK_PRINTF_FORMAT(4, 5);
void ostrak_log_impl_log_info(ostrak_log_t* log, const char* file, int line, const char* format,
                              ...) OSTRAK_PRINTF_FORMAT(4, 5);
void ostrak_log_impl_log_debug(ostrak_log_t* log, const char* file, int line, const char* format,
                               ...) OSTRAK_PRINTF_FORMAT(4, 5);
void ostrak_log_impl_log_trace(ostrak_log_t* log, const char* file, int line, const char* format,
                               ...) OSTRAK_PRINTF_FORMAT(4, 5);

/* The source location argument pair. */
#define OSTRAK_LOG_SI __FILE__, __LINE__

/* Logging through an environment's log (the macros need ostrak_env.h), with the caller's
 * location; a null environment logs nothing:
 * OSTRAK_LOG_ERROR(env, "could not load %s", name); */
#define OSTRAK_LOG_CRITICAL(env, ...)                                                              \
    ostrak_log_impl_log_critical(ostrak_env_get_log(env), OSTRAK_LOG_SI, __VA_ARGS__)
#define OSTRAK_LOG_ERROR(env, ...)                                                                 \
    ostrak_log_impl_log_error(ostrak_env_get_log(env), OSTRAK_LOG_SI, __VA_ARGS__)
#define OSTRAK_LOG_WARNING(env, ...)                                                               \
    ostrak_log_impl_log_warning(ostrak_env_get_log(env), OSTRAK_LOG_SI, __VA_ARGS__)
#define OSTRAK_LOG_INFO(env, ...)                                                                  \
    ostrak_log_impl_log_info(ostrak_env_get_log(env), OSTRAK_LOG_SI, __VA_ARGS__)
#define OSTRAK_LOG_DEBUG(env, ...)                                                                 \
    ostrak_log_impl_log_debug(ostrak_env_get_log(env), OSTRAK_LOG_SI, __VA_ARGS__)
#define OSTRAK_LOG_TRACE(env, ...)                                                                 \
    ostrak_log_impl_log_trace(ostrak_env_get_log(env), OSTRAK_LOG_SI, __VA_ARGS__)

OSTRAK_EXTERN_C_END

#endif
