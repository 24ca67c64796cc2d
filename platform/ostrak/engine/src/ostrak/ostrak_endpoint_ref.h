/* Endpoint references: the address a message is sent to or arrived at. */
#ifndef OSTRAK_ENDPOINT_REF_H
#define OSTRAK_ENDPOINT_REF_H

#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Creates a reference to address (copied). Null when address is null (error set).
 * The caller frees it with ostrak_endpoint_ref_free, unless it hands it to options
 * (ostrak_options_set_to) or a message context (ostrak_msg_ctx_set_to). */
ostrak_endpoint_ref_t* ostrak_endpoint_ref_create(const ostrak_env_t* env, const char* address);

/* Frees the reference. Null is ignored. */
void ostrak_endpoint_ref_free(const ostrak_env_t* env, ostrak_endpoint_ref_t* endpoint_ref);

/* The address; owned by the reference. */
const char* ostrak_endpoint_ref_get_address(const ostrak_env_t* env,
                                            const ostrak_endpoint_ref_t* endpoint_ref);

OSTRAK_EXTERN_C_END

#endif
