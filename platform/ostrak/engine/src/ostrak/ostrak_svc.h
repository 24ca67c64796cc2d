/* Engine services: a named service with its operations, its string parameters and, on the
 * server, the skeleton of the service library that implements it. */
#ifndef OSTRAK_SVC_H
#define OSTRAK_SVC_H

#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_op.h>
#include <ostrak/ostrak_qname.h>

OSTRAK_EXTERN_C_BEGIN

/* Creates an empty service (name copied). Null when name is null or empty (error set).
 * The caller frees it with ostrak_svc_free. */
ostrak_svc_t* ostrak_svc_create(const ostrak_env_t* env, const char* name);

/* Frees the service with its operations. Null is ignored. */
void ostrak_svc_free(const ostrak_env_t* env, ostrak_svc_t* svc);

/* The service's name; owned by the service. */
const char* ostrak_svc_get_name(const ostrak_env_t* env, const ostrak_svc_t* svc);

/* Adds an operation; the service owns it from then on (also on failure, when it is freed).
 * Fails when an operation of the same local name exists already. */
ostrak_status_t ostrak_svc_add_op(const ostrak_env_t* env, ostrak_svc_t* svc, ostrak_op_t* op);

/* The operation of that local name, or null. Owned by the service. */
ostrak_op_t* ostrak_svc_get_op_with_name(const ostrak_env_t* env, const ostrak_svc_t* svc,
                                         const char* name);

/* The operation of that qualified name (local part and namespace), or null. Owned by the
 * service. */
ostrak_op_t* ostrak_svc_get_op_with_qname(const ostrak_env_t* env, const ostrak_svc_t* svc,
                                          const ostrak_qname_t* qname);

/* The operation whose SOAP action is action, or null. Owned by the service. */
ostrak_op_t* ostrak_svc_get_op_with_soap_action(const ostrak_env_t* env, const ostrak_svc_t* svc,
                                                const char* action);

/* Sets a string parameter (name and value copied; an existing value is replaced). */
ostrak_status_t ostrak_svc_set_param(const ostrak_env_t* env, ostrak_svc_t* svc, const char* name,
                                     const char* value);

/* The value of the named parameter, or null when the service has none of that name.
 * Owned by the service. */
const char* ostrak_svc_get_param(const ostrak_env_t* env, const ostrak_svc_t* svc,
                                 const char* name);

/* The path of the service's WSDL file, or null when it has none. Owned by the service. */
const char* ostrak_svc_get_wsdl_path(const ostrak_env_t* env, const ostrak_svc_t* svc);

OSTRAK_EXTERN_C_END

#endif
