/* Client options: where a request goes, in which SOAP version, with which action and how
 * long the client waits. */
#ifndef OSTRAK_OPTIONS_H
#define OSTRAK_OPTIONS_H

#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_endpoint_ref.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Default wait for a whole exchange (connecting included). */
#define OSTRAK_OPTIONS_DEFAULT_TIMEOUT_MS 60000L

/* Creates options: no destination, SOAP 1.1 (1), no action, the default timeout. Null when
 * out of memory. The caller frees them with ostrak_options_free, unless it hands them to a
 * service client (ostrak_svc_client_set_options), which then owns them. */
ostrak_options_t* ostrak_options_create(const ostrak_env_t* env);

/* Frees the options with their destination. Null is ignored. */
void ostrak_options_free(const ostrak_env_t* env, ostrak_options_t* options);

/* The destination; set_to takes over to (freeing an earlier one). get_to: borrowed or null. */
ostrak_status_t ostrak_options_set_to(const ostrak_env_t* env, ostrak_options_t* options,
                                      ostrak_endpoint_ref_t* to);
ostrak_endpoint_ref_t* ostrak_options_get_to(const ostrak_env_t* env,
                                             const ostrak_options_t* options);

/* SOAP version: 1 = SOAP 1.1, 2 = SOAP 1.2 (OSTRAK_SOAP_VERSION_11/_12 of ostrak_msg_ctx.h);
 * any other value fails (OSTRAK_ERROR_INVALID_PARAM). */
ostrak_status_t ostrak_options_set_soap_version(const ostrak_env_t* env, ostrak_options_t* options,
                                                int version);
int ostrak_options_get_soap_version(const ostrak_env_t* env, const ostrak_options_t* options);

/* The SOAP action (copied; null or "" for none); one with control characters or quotes is
 * refused (OSTRAK_ERROR_INVALID_PARAM), as it goes into an HTTP header. get: borrowed, null
 * when none. */
ostrak_status_t ostrak_options_set_action(const ostrak_env_t* env, ostrak_options_t* options,
                                          const char* action);
const char* ostrak_options_get_action(const ostrak_env_t* env, const ostrak_options_t* options);

/* Timeout of one exchange in milliseconds (> 0). */
ostrak_status_t ostrak_options_set_timeout_in_milli_seconds(const ostrak_env_t* env,
                                                            ostrak_options_t* options,
                                                            long timeout_ms);
long ostrak_options_get_timeout_in_milli_seconds(const ostrak_env_t* env,
                                                 const ostrak_options_t* options);

OSTRAK_EXTERN_C_END

#endif
