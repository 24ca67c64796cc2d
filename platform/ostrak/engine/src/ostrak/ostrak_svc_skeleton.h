/* Service skeletons: the implementation of a service, made by its service library.
 * A service library exports
 *   int ostrak_get_instance(ostrak_svc_skeleton_t** skeleton, const ostrak_env_t* env); -> 1
 *   int ostrak_remove_instance(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env);
 * The engine gets the skeleton when it loads the service and calls init (and init_with_svc
 * when set); it calls invoke for each request, from several threads at once; it releases the
 * skeleton with ostrak_remove_instance when the configuration is freed. */
#ifndef OSTRAK_SVC_SKELETON_H
#define OSTRAK_SVC_SKELETON_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_array_list.h>
#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_svc.h>

OSTRAK_EXTERN_C_BEGIN

/* The five entries, in this order. Entries three and five may be null. */
typedef struct ostrak_svc_skeleton_ops {
    ostrak_status_t (*init)(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env);
    ostrak_status_t (*free)(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env);
    /* Optional: called after init with the service the skeleton implements. */
    ostrak_status_t (*init_with_svc)(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env,
                                     ostrak_svc_t* svc);
    /* Answers a request. node is the first element of the request's SOAP Body (its parent is
     * the Body element); it stays the engine's. The returned node becomes the engine's, which
     * puts it in the response Body and frees it. Null makes the engine answer with a fault
     * (whose reason is the environment's error message when one is set). */
    dendrix_node_t* (*invoke)(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env,
                              dendrix_node_t* node, ostrak_msg_ctx_t* msg_ctx);
    /* Optional: called when invoke returned null, with the request node; a node it returns
     * goes (and belongs) to the fault's detail. */
    dendrix_node_t* (*on_fault)(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env,
                                dendrix_node_t* node);
} ostrak_svc_skeleton_ops_t;

struct ostrak_svc_skeleton {
    ostrak_svc_skeleton_ops_t* ops;
    /* The library's own list of functions, may be null. The engine never touches it: the
     * skeleton's free entry releases it (ostrak_array_list_free) with the skeleton. */
    ostrak_array_list_t* func_array;
};

/* The state of a service, as its library tells it to the HTTP server's health endpoint. */
typedef enum ostrak_svc_state {
    OSTRAK_SVC_STATE_READY = 0,    /* its requests can be served */
    OSTRAK_SVC_STATE_STARTING = 1, /* what its requests need is not up yet */
    OSTRAK_SVC_STATE_FAILED = 2    /* what its requests need could not be brought up */
} ostrak_svc_state_t;

/* What the server asks of the state function. */
typedef enum ostrak_svc_state_action {
    OSTRAK_SVC_STATE_QUERY = 0,  /* tell the state; returns at once, never waits for a start */
    OSTRAK_SVC_STATE_START = 1,  /* bring up what the requests need, then tell (may take long) */
    OSTRAK_SVC_STATE_RESTART = 2 /* the repository was read again: what was brought up is out
                                    of date, the next START (or request) brings it up afresh */
} ostrak_svc_state_action_t;

/* A service library may also export
 *   int ostrak_svc_get_state(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env,
 *                            const ostrak_conf_t* conf, const ostrak_svc_t* svc, int action);
 * returning an ostrak_svc_state_t for the action (an ostrak_svc_state_action_t). The HTTP
 * server calls it with START once it listens and after each reload, and with QUERY for each
 * health request, from any thread and while requests run. A library without it is READY as
 * soon as it is loaded. */
#define OSTRAK_SVC_GET_STATE_SYMBOL "ostrak_svc_get_state"
typedef int (*ostrak_svc_get_state_func_t)(ostrak_svc_skeleton_t* skeleton,
                                           const ostrak_env_t* env, const ostrak_conf_t* conf,
                                           const ostrak_svc_t* svc, int action);

/* A service library may also export
 *   char* ostrak_svc_get_wsdl_file(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env,
 *                                  const ostrak_conf_t* conf, const ostrak_svc_t* svc,
 *                                  const char* name);
 * returning the path of the WSDL file that describes the service `name` as its requests
 * reach it through svc, allocated with OSTRAK_MALLOC (the server frees it), or null when it
 * has none. The HTTP server asks it for a ?wsdl request: with svc's own name when svc's
 * descriptor names no WSDL file, and, for a name the repository has no service of, with that
 * name (a service that the dispatch gives requests for other names answers for those), every
 * service in name order until one answers. It is called from any thread, while requests run,
 * and may first bring up what the service needs. */
#define OSTRAK_SVC_GET_WSDL_FILE_SYMBOL "ostrak_svc_get_wsdl_file"
typedef char* (*ostrak_svc_get_wsdl_file_func_t)(ostrak_svc_skeleton_t* skeleton,
                                                 const ostrak_env_t* env,
                                                 const ostrak_conf_t* conf,
                                                 const ostrak_svc_t* svc, const char* name);

OSTRAK_EXTERN_C_END

#endif
