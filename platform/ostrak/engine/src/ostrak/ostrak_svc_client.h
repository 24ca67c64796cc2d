/* The service client: sends a request element in a SOAP envelope over HTTP and hands back
 * the first element of the response's Body. It keeps its connection open between requests. */
#ifndef OSTRAK_SVC_CLIENT_H
#define OSTRAK_SVC_CLIENT_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_options.h>
#include <ostrak/ostrak_qname.h>
#include <ostrak/ostrak_soap_fault.h>
#include <ostrak/ostrak_svc.h>

OSTRAK_EXTERN_C_BEGIN

/* Creates a client with default options and an empty service (named "anonymous") to which
 * operations may be added. client_home is the client's repository directory (may be null);
 * the client reads no configuration from it, so it need not exist. Null when out of memory.
 * The caller frees the client with ostrak_svc_client_free. A client is used by one thread
 * at a time. */
ostrak_svc_client_t* ostrak_svc_client_create(const ostrak_env_t* env, const char* client_home);

/* Frees the client with its options, service and last response. Null is ignored. */
void ostrak_svc_client_free(const ostrak_env_t* env, ostrak_svc_client_t* svc_client);

/* The options; set takes them over (freeing the earlier ones). get: borrowed, never null. */
ostrak_status_t ostrak_svc_client_set_options(const ostrak_env_t* env,
                                              ostrak_svc_client_t* svc_client,
                                              ostrak_options_t* options);
ostrak_options_t* ostrak_svc_client_get_options(const ostrak_env_t* env,
                                                const ostrak_svc_client_t* svc_client);

/* The client's service (borrowed); operations added to it can be named in a send. */
ostrak_svc_t* ostrak_svc_client_get_svc(const ostrak_env_t* env,
                                        const ostrak_svc_client_t* svc_client);

/* The client home given at creation, or null; borrowed. */
const char* ostrak_svc_client_get_client_home(const ostrak_env_t* env,
                                              const ostrak_svc_client_t* svc_client);

/* Adds a header block (an element without parent, which the client takes over) to the Header
 * of every request the client sends from now on, after those added before. Fails with
 * OSTRAK_ERROR_INVALID_PARAM for a node that is no element or has a parent (it then stays the
 * caller's). */
ostrak_status_t ostrak_svc_client_add_header(const ostrak_env_t* env,
                                             ostrak_svc_client_t* svc_client,
                                             dendrix_node_t* header);

/* Frees the header blocks added so far; later requests carry none. */
void ostrak_svc_client_remove_all_headers(const ostrak_env_t* env,
                                          ostrak_svc_client_t* svc_client);

/* The Header element of the last response (a result or a fault), whose element children are
 * its header blocks; null when the response had none or no envelope arrived. Borrowed, valid
 * as the response is. */
dendrix_node_t* ostrak_svc_client_get_response_soap_header(const ostrak_env_t* env,
                                                           const ostrak_svc_client_t* svc_client);

/* The SOAP fault the last send received (it then returned null with OSTRAK_ERROR_SOAP_FAULT),
 * or null when the last send got none. Borrowed: valid until the next send on the client or
 * until it is freed. See ostrak_soap_fault.h. */
const ostrak_soap_fault_t* ostrak_svc_client_get_soap_fault(const ostrak_env_t* env,
                                                            const ostrak_svc_client_t* svc_client);

/* Sends payload (an element; it stays the caller's) in an envelope of the options' SOAP
 * version to the options' destination, with their action, and waits for the answer.
 * Returns the first element of the response's Body: its parent is the Body element. The
 * response belongs to the client and stays valid until the next send on the client or until
 * it is freed. Null on failure, with the environment's error set: OSTRAK_ERROR_ENDPOINT_MISSING,
 * OSTRAK_ERROR_CONNECTION_REFUSED, OSTRAK_ERROR_TIMEOUT, OSTRAK_ERROR_TRANSPORT,
 * OSTRAK_ERROR_SOAP_FAULT (message: the fault code and reason; the fault as data:
 * ostrak_svc_client_get_soap_fault), OSTRAK_ERROR_HTTP_STATUS (message: the status and the
 * first 1 KiB of the body's text), OSTRAK_ERROR_RESPONSE_INVALID (not a SOAP envelope, or an
 * empty Body). Header blocks added with ostrak_svc_client_add_header go in the request's
 * Header. */
dendrix_node_t* ostrak_svc_client_send_receive(const ostrak_env_t* env,
                                               ostrak_svc_client_t* svc_client,
                                               const dendrix_node_t* payload);

/* As ostrak_svc_client_send_receive for the client service's operation op_qname (matched by
 * local part; null: none). The operation must exist (else OSTRAK_ERROR_OPERATION_NOT_FOUND);
 * its SOAP action is sent when the options carry none. */
dendrix_node_t* ostrak_svc_client_send_receive_with_op_qname(const ostrak_env_t* env,
                                                             ostrak_svc_client_t* svc_client,
                                                             const ostrak_qname_t* op_qname,
                                                             const dendrix_node_t* payload);

OSTRAK_EXTERN_C_END

#endif
