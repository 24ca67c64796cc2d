/* Namespace records: a URI and the prefix to declare it with. */
#ifndef DENDRIX_NAMESPACE_H
#define DENDRIX_NAMESPACE_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Creates a namespace; the strings are copied. uri is required (non-empty); prefix null or ""
 * means the default namespace. The prefix "xmlns" is refused, and "xml" goes with the XML
 * namespace only (which is never a default namespace). Elements and attributes made with it copy
 * what they need, so the record stays the caller's, who frees it with dendrix_namespace_free (it
 * may be freed as soon as the elements are made, and used for any number of them). Null on failure.
 */
dendrix_namespace_t* dendrix_namespace_create(const ostrak_env_t* env, const char* uri,
                                              const char* prefix);

void dendrix_namespace_free(const ostrak_env_t* env, dendrix_namespace_t* ns);

/* The parts, borrowed: the URI, and the prefix ("" for the default namespace). */
const char* dendrix_namespace_get_uri(const ostrak_env_t* env, const dendrix_namespace_t* ns);
const char* dendrix_namespace_get_prefix(const ostrak_env_t* env, const dendrix_namespace_t* ns);

OSTRAK_EXTERN_C_END

#endif
