/* The engine's allocator: the memory of the strings and the utility records the engine's
 * libraries hand out. */
#ifndef OSTRAK_ALLOCATOR_H
#define OSTRAK_ALLOCATOR_H

/* What comes from an environment's allocator: every string the libraries hand out to be freed
 * with OSTRAK_FREE; the records of the utilities (environment parts, error records, logs,
 * array lists, hashes, qualified names); dendrix namespaces, XML writers and outputs; handler
 * records; and whatever modules and service libraries allocate through it (their tables).
 * What does not: the engine's own records (configuration, services, operations, options,
 * endpoint references, message contexts, service clients, stubs, received SOAP faults, HTTP
 * servers) and dendrix trees (libxml2 nodes and their records) live on the process heap, as
 * C++ and libxml2 objects whose contents grow and shrink through the standard library; a
 * replacement allocator does not see them. Every kind of record is freed with its own free
 * function. */

#include <stddef.h>

#include <ostrak/ostrak_defines.h>

OSTRAK_EXTERN_C_BEGIN

typedef struct ostrak_allocator ostrak_allocator_t;

/* Replaceable memory functions. The three functions behave like malloc, realloc and free;
 * user_data is passed to each of them. They must be thread-safe if the allocator is shared
 * between threads (the default one is). */
typedef struct ostrak_allocator_functions {
    void* (*malloc_fn)(void* user_data, size_t size);
    void* (*realloc_fn)(void* user_data, void* ptr, size_t size);
    void (*free_fn)(void* user_data, void* ptr);
    void* user_data;
} ostrak_allocator_functions_t;

/* Creates an allocator. functions: null for the C library's malloc/realloc/free, otherwise
 * a table that is copied. Returns null when out of memory.
 * The caller owns the allocator: ostrak_allocator_free, or hand it to an environment
 * (ostrak_env_create_with_error_log), which then frees it. */
ostrak_allocator_t* ostrak_allocator_init(const ostrak_allocator_functions_t* functions);

/* Frees the allocator record itself (not the blocks it handed out). Null is ignored. */
void ostrak_allocator_free(ostrak_allocator_t* allocator);

/* Allocates size bytes; null when out of memory or when allocator is null.
 * The caller frees the block with ostrak_allocator_dealloc on the same allocator. */
void* ostrak_allocator_alloc(const ostrak_allocator_t* allocator, size_t size);

/* Resizes a block of this allocator (ptr null allocates); null on failure, ptr then stays. */
void* ostrak_allocator_realloc(const ostrak_allocator_t* allocator, void* ptr, size_t size);

/* Frees a block of this allocator. A null ptr is ignored. */
void ostrak_allocator_dealloc(const ostrak_allocator_t* allocator, void* ptr);

/* Memory through an environment's allocator (the macros need ostrak_env.h). */
#define OSTRAK_MALLOC(env, size) ostrak_allocator_alloc(ostrak_env_get_allocator(env), (size))
#define OSTRAK_REALLOC(env, ptr, size)                                                             \
    ostrak_allocator_realloc(ostrak_env_get_allocator(env), (ptr), (size))
#define OSTRAK_FREE(env, ptr) ostrak_allocator_dealloc(ostrak_env_get_allocator(env), (ptr))

OSTRAK_EXTERN_C_END

#endif
