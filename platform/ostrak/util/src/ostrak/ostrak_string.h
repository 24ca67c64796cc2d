/* String helpers: null-safe comparison and duplication through the environment's allocator. */
#ifndef OSTRAK_STRING_H
#define OSTRAK_STRING_H

#include <stddef.h>

#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Like strcmp, 0 when equal; null-safe: two nulls are equal, null sorts before any string. */
int ostrak_strcmp(const char* a, const char* b);

/* A copy of s (null for null) from the environment's allocator; the caller frees it with
 * OSTRAK_FREE. Null on failure (error set). */
char* ostrak_strdup(const ostrak_env_t* env, const char* s);

/* A copy of at most n bytes of s, NUL-terminated; as ostrak_strdup otherwise. */
char* ostrak_strndup(const ostrak_env_t* env, const char* s, size_t n);

/* a followed by b (a null part counts as ""); allocated as ostrak_strdup. */
char* ostrak_stracat(const ostrak_env_t* env, const char* a, const char* b);

OSTRAK_EXTERN_C_END

#endif
