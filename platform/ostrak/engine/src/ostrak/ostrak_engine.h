/* The whole engine API in one include: services, dispatch, the HTTP server and the client. */
#ifndef OSTRAK_ENGINE_H
#define OSTRAK_ENGINE_H

#include <ostrak/ostrak_conf.h>
#include <ostrak/ostrak_endpoint_ref.h>
#include <ostrak/ostrak_handler.h>
#include <ostrak/ostrak_http_server.h>
#include <ostrak/ostrak_module.h>
#include <ostrak/ostrak_msg_ctx.h>
#include <ostrak/ostrak_op.h>
#include <ostrak/ostrak_options.h>
#include <ostrak/ostrak_soap_fault.h>
#include <ostrak/ostrak_stub.h>
#include <ostrak/ostrak_svc.h>
#include <ostrak/ostrak_svc_client.h>
#include <ostrak/ostrak_svc_skeleton.h>
#include <ostrak/ostrak_util.h>

#endif
