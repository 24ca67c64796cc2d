/* The message context of a request the engine dispatches: where it was sent, which service
 * and operation it is for, and the replaceable entries that find them. */
#ifndef OSTRAK_MSG_CTX_H
#define OSTRAK_MSG_CTX_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_conf.h>
#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_endpoint_ref.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_op.h>
#include <ostrak/ostrak_svc.h>

OSTRAK_EXTERN_C_BEGIN

/* Finds the service of a request; null when none fits. */
typedef ostrak_svc_t* (*ostrak_msg_ctx_find_svc_func_t)(ostrak_msg_ctx_t* msg_ctx,
                                                        const ostrak_env_t* env);
/* Finds the operation of svc for a request; null when none fits. */
typedef ostrak_op_t* (*ostrak_msg_ctx_find_op_func_t)(ostrak_msg_ctx_t* msg_ctx,
                                                      const ostrak_env_t* env, ostrak_svc_t* svc);

/* SOAP versions, as the client options number them too. */
#define OSTRAK_SOAP_VERSION_11 1
#define OSTRAK_SOAP_VERSION_12 2

/* Creates a context for a request to conf (borrowed; it must outlive the context), with no
 * address, service or operation, the flags clear, SOAP 1.1, and the default find entries:
 * find-service takes the service named by the target address; find-operation takes, from
 * the service, the operation named by the address, else the one of the SOAP action, else
 * the one named like the first element of the request's SOAP Body. Null when out of memory.
 * The caller frees it with ostrak_msg_ctx_free. */
ostrak_msg_ctx_t* ostrak_msg_ctx_create(const ostrak_env_t* env, ostrak_conf_t* conf);

void ostrak_msg_ctx_free(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx);

/* The configuration the request is served from (borrowed). */
ostrak_conf_t* ostrak_msg_ctx_get_conf(const ostrak_env_t* env, const ostrak_msg_ctx_t* msg_ctx);

/* The configuration's service of that name, or null (borrowed from the configuration). */
ostrak_svc_t* ostrak_msg_ctx_get_conf_svc(const ostrak_env_t* env, const ostrak_msg_ctx_t* msg_ctx,
                                          const char* name);

/* The flag that tells handlers to act: set on requests the server dispatches. */
ostrak_bool_t ostrak_msg_ctx_get_server_side(const ostrak_env_t* env,
                                             const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_server_side(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                               ostrak_bool_t server_side);

/* Set when the operation name comes from the request address
 * (/ostrak/services/SERVICE/OPERATION); the name is then the address's second part. */
ostrak_bool_t ostrak_msg_ctx_get_is_op_from_address(const ostrak_env_t* env,
                                                    const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_is_op_from_address(const ostrak_env_t* env,
                                                      ostrak_msg_ctx_t* msg_ctx,
                                                      ostrak_bool_t from_address);

/* The target endpoint reference (the address the request was sent to), or null; borrowed.
 * set_to takes over to, freeing an earlier one. */
ostrak_endpoint_ref_t* ostrak_msg_ctx_get_to(const ostrak_env_t* env,
                                             const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_to(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                      ostrak_endpoint_ref_t* to);

/* The request's service and operation, or null; borrowed from the configuration. */
ostrak_svc_t* ostrak_msg_ctx_get_svc(const ostrak_env_t* env, const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_svc(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                       ostrak_svc_t* svc);
ostrak_op_t* ostrak_msg_ctx_get_op(const ostrak_env_t* env, const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_op(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                      ostrak_op_t* op);

/* The value of a string parameter of the request's service; null when the context has no
 * service or the service no such parameter. Borrowed from the service. */
const char* ostrak_msg_ctx_get_svc_param(const ostrak_env_t* env, const ostrak_msg_ctx_t* msg_ctx,
                                         const char* name);

/* The SOAP version of the request (OSTRAK_SOAP_VERSION_11 or _12). */
int ostrak_msg_ctx_get_soap_version(const ostrak_env_t* env, const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_soap_version(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                                int version);

/* The request's SOAP action (SOAPAction header or action parameter), or null; borrowed.
 * set copies it. */
const char* ostrak_msg_ctx_get_soap_action(const ostrak_env_t* env,
                                           const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_soap_action(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                               const char* action);

/* The first element of the request's SOAP Body, or null; borrowed from the request. */
dendrix_node_t* ostrak_msg_ctx_get_body_first_element(const ostrak_env_t* env,
                                                      const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_body_first_element(const ostrak_env_t* env,
                                                      ostrak_msg_ctx_t* msg_ctx,
                                                      dendrix_node_t* node);

/* The Header element of the request's SOAP envelope, or null when it has none; borrowed from
 * the request. Its element children are the header blocks; handlers and services read them
 * with the dendrix functions. */
dendrix_node_t* ostrak_msg_ctx_get_soap_header(const ostrak_env_t* env,
                                               const ostrak_msg_ctx_t* msg_ctx);
ostrak_status_t ostrak_msg_ctx_set_soap_header(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                               dendrix_node_t* header);

/* Marks a header block (an element child of the context's Header) as understood. The server
 * checks the blocks after the handlers have run: a block addressed to this node and marked
 * mustUnderstand that no handler marked answers the request with a MustUnderstand fault.
 * Fails with OSTRAK_ERROR_INVALID_PARAM for a node that is not one of the header blocks. */
ostrak_status_t ostrak_msg_ctx_set_header_understood(const ostrak_env_t* env,
                                                     ostrak_msg_ctx_t* msg_ctx,
                                                     dendrix_node_t* block);
ostrak_bool_t ostrak_msg_ctx_is_header_understood(const ostrak_env_t* env,
                                                  const ostrak_msg_ctx_t* msg_ctx,
                                                  const dendrix_node_t* block);

/* The replaceable entries, and calls through them (null without an entry). */
ostrak_status_t ostrak_msg_ctx_set_find_svc(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                            ostrak_msg_ctx_find_svc_func_t find_svc);
ostrak_status_t ostrak_msg_ctx_set_find_op(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                           ostrak_msg_ctx_find_op_func_t find_op);
ostrak_svc_t* ostrak_msg_ctx_find_svc(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx);
ostrak_op_t* ostrak_msg_ctx_find_op(const ostrak_env_t* env, ostrak_msg_ctx_t* msg_ctx,
                                    ostrak_svc_t* svc);

OSTRAK_EXTERN_C_END

#endif
