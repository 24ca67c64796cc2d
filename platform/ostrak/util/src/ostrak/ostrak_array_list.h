/* A growable list of pointers. */
#ifndef OSTRAK_ARRAY_LIST_H
#define OSTRAK_ARRAY_LIST_H

#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* The list holds pointers it does not own: freeing the list leaves the elements alone. */
typedef struct ostrak_array_list ostrak_array_list_t;

/* Creates an empty list with room for capacity elements (0 or less: a small default), from
 * the environment's allocator. Null on failure (error set). Free with ostrak_array_list_free. */
ostrak_array_list_t* ostrak_array_list_create(const ostrak_env_t* env, int capacity);

/* Frees the list, not its elements. Null is ignored. */
void ostrak_array_list_free(const ostrak_env_t* env, ostrak_array_list_t* list);

/* Appends data (null is a valid element). OSTRAK_FAILURE for a null list or out of memory. */
ostrak_status_t ostrak_array_list_add(const ostrak_env_t* env, ostrak_array_list_t* list,
                                      void* data);

/* Inserts data before index (0..size); OSTRAK_FAILURE with OSTRAK_ERROR_INVALID_PARAM out of
 * range. */
ostrak_status_t ostrak_array_list_add_at(const ostrak_env_t* env, ostrak_array_list_t* list,
                                         int index, void* data);

/* The element at index; null when index is out of range (error OSTRAK_ERROR_INVALID_PARAM)
 * or the element is null. Borrowed. */
void* ostrak_array_list_get(const ostrak_env_t* env, const ostrak_array_list_t* list, int index);

/* Replaces the element at index and returns the previous one (the caller's again); null out
 * of range. */
void* ostrak_array_list_set(const ostrak_env_t* env, ostrak_array_list_t* list, int index,
                            void* data);

/* Removes the element at index and returns it (the caller's again); null out of range. */
void* ostrak_array_list_remove(const ostrak_env_t* env, ostrak_array_list_t* list, int index);

/* Number of elements; 0 for a null list. */
int ostrak_array_list_size(const ostrak_env_t* env, const ostrak_array_list_t* list);

/* True when data (compared by pointer) is in the list. */
ostrak_bool_t ostrak_array_list_contains(const ostrak_env_t* env, const ostrak_array_list_t* list,
                                         const void* data);

OSTRAK_EXTERN_C_END

#endif
