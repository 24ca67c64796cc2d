/* Engine operations: an operation of a service, named by a qualified name, with its message
 * exchange pattern and the SOAP action that selects it. */
#ifndef OSTRAK_OP_H
#define OSTRAK_OP_H

#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_qname.h>

OSTRAK_EXTERN_C_BEGIN

/* WSDL 2.0 message exchange patterns. */
#define OSTRAK_MEP_URI_IN_OUT "http://www.w3.org/2004/08/wsdl/in-out"
#define OSTRAK_MEP_URI_IN_ONLY "http://www.w3.org/2004/08/wsdl/in-only"
#define OSTRAK_MEP_URI_OUT_IN "http://www.w3.org/2004/08/wsdl/out-in"
#define OSTRAK_MEP_URI_OUT_ONLY "http://www.w3.org/2004/08/wsdl/out-only"

/* Creates an operation named by qname (copied; the caller keeps qname). The pattern starts as
 * in-out. Null when qname is null or has no local part (error set). The caller frees it with
 * ostrak_op_free, unless it hands it to a service (ostrak_svc_add_op), which then owns it. */
ostrak_op_t* ostrak_op_create_with_qname(const ostrak_env_t* env, const ostrak_qname_t* qname);

/* Frees the operation. Null is ignored. */
void ostrak_op_free(const ostrak_env_t* env, ostrak_op_t* op);

/* The operation's name; owned by the operation. */
const ostrak_qname_t* ostrak_op_get_qname(const ostrak_env_t* env, const ostrak_op_t* op);

/* The local part of the operation's name; owned by the operation. */
const char* ostrak_op_get_name(const ostrak_env_t* env, const ostrak_op_t* op);

/* Sets the message exchange pattern URI (copied). */
ostrak_status_t ostrak_op_set_msg_exchange_pattern(const ostrak_env_t* env, ostrak_op_t* op,
                                                   const char* pattern_uri);

/* The message exchange pattern URI; owned by the operation, never null. */
const char* ostrak_op_get_msg_exchange_pattern(const ostrak_env_t* env, const ostrak_op_t* op);

/* Sets the SOAP action that selects this operation in a request (copied; null clears it).
 * As for the client options, control characters and quotes are refused
 * (OSTRAK_ERROR_INVALID_PARAM). */
ostrak_status_t ostrak_op_set_soap_action(const ostrak_env_t* env, ostrak_op_t* op,
                                          const char* action);

/* The SOAP action, or null when none is set; owned by the operation. */
const char* ostrak_op_get_soap_action(const ostrak_env_t* env, const ostrak_op_t* op);

OSTRAK_EXTERN_C_END

#endif
