/* Client stubs: a service client set up for one endpoint. */
#ifndef OSTRAK_STUB_H
#define OSTRAK_STUB_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_options.h>
#include <ostrak/ostrak_qname.h>
#include <ostrak/ostrak_svc.h>
#include <ostrak/ostrak_svc_client.h>

OSTRAK_EXTERN_C_BEGIN

/* Creates a stub whose service client sends to endpoint_uri (an http or https URL).
 * Null when endpoint_uri is null, empty or not an http(s) URL (OSTRAK_ERROR_INVALID_PARAM),
 * or out of memory. The caller frees it with ostrak_stub_free. */
ostrak_stub_t* ostrak_stub_create_with_endpoint_uri_and_client_home(const ostrak_env_t* env,
                                                                    const char* endpoint_uri,
                                                                    const char* client_home);

/* Frees the stub with its service client. Null is ignored. */
void ostrak_stub_free(const ostrak_env_t* env, ostrak_stub_t* stub);

/* The stub's service client, its service (to which operations are added) and options;
 * borrowed. */
ostrak_svc_client_t* ostrak_stub_get_svc_client(const ostrak_env_t* env, const ostrak_stub_t* stub);
ostrak_svc_t* ostrak_stub_get_svc(const ostrak_env_t* env, const ostrak_stub_t* stub);
ostrak_options_t* ostrak_stub_get_options(const ostrak_env_t* env, const ostrak_stub_t* stub);

/* Sends payload for the operation op_qname through the stub's service client; as
 * ostrak_svc_client_send_receive_with_op_qname. */
dendrix_node_t* ostrak_stub_send_receive(const ostrak_env_t* env, ostrak_stub_t* stub,
                                         const ostrak_qname_t* op_qname,
                                         const dendrix_node_t* payload);

OSTRAK_EXTERN_C_END

#endif
