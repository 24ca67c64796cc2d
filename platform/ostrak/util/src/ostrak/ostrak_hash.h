/* A hash table from byte-string keys to pointers. */
#ifndef OSTRAK_HASH_H
#define OSTRAK_HASH_H

#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Key length meaning "the key is a NUL-terminated string". */
#define OSTRAK_HASH_KEY_STRING (-1)

/* Keys are copied into the table; values are pointers the table does not own. */
typedef struct ostrak_hash ostrak_hash_t;
typedef struct ostrak_hash_index ostrak_hash_index_t;

/* Creates an empty table from the environment's allocator; null on failure (error set).
 * Free with ostrak_hash_free. */
ostrak_hash_t* ostrak_hash_make(const ostrak_env_t* env);

/* Frees the table and its key copies, not the values. Null is ignored. */
void ostrak_hash_free(const ostrak_env_t* env, ostrak_hash_t* hash);

/* Sets the value of a key, replacing any earlier value (which stays the caller's); a null
 * value removes the key. key_length: the number of bytes of key, or OSTRAK_HASH_KEY_STRING.
 * OSTRAK_FAILURE for a null table or key, or out of memory. */
ostrak_status_t ostrak_hash_set(const ostrak_env_t* env, ostrak_hash_t* hash, const void* key,
                                long key_length, void* value);

/* The value of a key; null when absent. Borrowed. */
void* ostrak_hash_get(const ostrak_env_t* env, const ostrak_hash_t* hash, const void* key,
                      long key_length);

/* Number of keys; 0 for a null table. */
unsigned int ostrak_hash_count(const ostrak_env_t* env, const ostrak_hash_t* hash);

/* Iteration in no particular order; the table must not change while it runs:
 *   for (hi = ostrak_hash_first(env, h); hi; hi = ostrak_hash_next(env, hi))
 *       ostrak_hash_this(env, hi, &key, &key_length, &value);
 * ostrak_hash_first returns null for an empty table. The index is allocated; ostrak_hash_next
 * frees it when it returns null at the end. A loop left early frees the index with
 * ostrak_hash_index_free. */
ostrak_hash_index_t* ostrak_hash_first(const ostrak_env_t* env, const ostrak_hash_t* hash);
ostrak_hash_index_t* ostrak_hash_next(const ostrak_env_t* env, ostrak_hash_index_t* index);
void ostrak_hash_index_free(const ostrak_env_t* env, ostrak_hash_index_t* index);

/* The current entry; any of the out-arguments may be null. The key is the table's (borrowed,
 * NUL-terminated after its key_length bytes). */
void ostrak_hash_this(const ostrak_env_t* env, const ostrak_hash_index_t* index, const void** key,
                      long* key_length, void** value);

OSTRAK_EXTERN_C_END

#endif
