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

OSTRAK_EXTERN_C_END

#endif
