/* Qualified names: namespace URI, local part and prefix. */
#ifndef OSTRAK_QNAME_H
#define OSTRAK_QNAME_H

#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

typedef struct ostrak_qname ostrak_qname_t;

/* Creates a qualified name; the strings are copied. localpart is required; namespace_uri
 * and prefix may be null (none). Null on failure (error set). Free with ostrak_qname_free. */
ostrak_qname_t* ostrak_qname_create(const ostrak_env_t* env, const char* localpart,
                                    const char* namespace_uri, const char* prefix);

/* A copy of qname (null for null); free with ostrak_qname_free. */
ostrak_qname_t* ostrak_qname_clone(const ostrak_env_t* env, const ostrak_qname_t* qname);

void ostrak_qname_free(const ostrak_env_t* env, ostrak_qname_t* qname);

/* The parts, borrowed from the record; never null: "" for an absent namespace or prefix
 * (and for a null record). */
const char* ostrak_qname_get_localpart(const ostrak_env_t* env, const ostrak_qname_t* qname);
const char* ostrak_qname_get_uri(const ostrak_env_t* env, const ostrak_qname_t* qname);
const char* ostrak_qname_get_prefix(const ostrak_env_t* env, const ostrak_qname_t* qname);

/* True when the namespace URIs and local parts are equal (prefixes do not count); two null
 * records are equal. */
ostrak_bool_t ostrak_qname_equals(const ostrak_env_t* env, const ostrak_qname_t* a,
                                  const ostrak_qname_t* b);

/* "{uri}localpart", or "localpart" without a namespace; allocated, the caller frees it with
 * OSTRAK_FREE. Null on failure. */
char* ostrak_qname_to_string(const ostrak_env_t* env, const ostrak_qname_t* qname);

OSTRAK_EXTERN_C_END

#endif
