/* The records of the engine, declared once for every engine header. */
#ifndef OSTRAK_ENGINE_TYPES_H
#define OSTRAK_ENGINE_TYPES_H

#include <ostrak/ostrak_defines.h>

OSTRAK_EXTERN_C_BEGIN

typedef struct ostrak_conf ostrak_conf_t;                 /* ostrak_conf.h */
typedef struct ostrak_endpoint_ref ostrak_endpoint_ref_t; /* ostrak_endpoint_ref.h */
typedef struct ostrak_handler ostrak_handler_t;           /* ostrak_handler.h */
typedef struct ostrak_http_server ostrak_http_server_t;   /* ostrak_http_server.h */
typedef struct ostrak_module ostrak_module_t;             /* ostrak_module.h */
typedef struct ostrak_msg_ctx ostrak_msg_ctx_t;           /* ostrak_msg_ctx.h */
typedef struct ostrak_op ostrak_op_t;                     /* ostrak_op.h */
typedef struct ostrak_options ostrak_options_t;           /* ostrak_options.h */
typedef struct ostrak_soap_fault ostrak_soap_fault_t;     /* ostrak_soap_fault.h */
typedef struct ostrak_stub ostrak_stub_t;                 /* ostrak_stub.h */
typedef struct ostrak_svc ostrak_svc_t;                   /* ostrak_svc.h */
typedef struct ostrak_svc_client ostrak_svc_client_t;     /* ostrak_svc_client.h */
typedef struct ostrak_svc_skeleton ostrak_svc_skeleton_t; /* ostrak_svc_skeleton.h */

OSTRAK_EXTERN_C_END

#endif
