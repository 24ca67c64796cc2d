// OstrakService: the SOAP engine's service library for composite services. The engine loads
// it for each engine service whose parameters name a system root (OrvaneSystemRoot) and a
// composite service (OrvaneService, "component/service"); every request starts the runtime
// if needed and calls the composite service through its WSServiceProxy.
#ifndef ORVANE_SCA_WS_OSTRAKSERVICE_H
#define ORVANE_SCA_WS_OSTRAKSERVICE_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>

extern "C" {

// The engine's entries: a skeleton (from the environment's allocator) whose table holds
// OstrakService_init, OstrakService_free and OstrakService_invoke; released by
// ostrak_remove_instance (0 for a null skeleton).
int ostrak_get_instance(ostrak_svc_skeleton_t** skeleton, const ostrak_env_t* env);
int ostrak_remove_instance(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env);

// Creates the skeleton's function list.
int OstrakService_init(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env);
// Releases the function list, the table and the skeleton.
int OstrakService_free(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env);
// Answers one request: the response element (owned by the engine), or null, with the reason
// in the engine's log. Never throws. Requests run concurrently; a start or restart of the
// runtime waits for the requests in flight.
dendrix_node_t* OstrakService_invoke(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env,
                                     dendrix_node_t* node, ostrak_msg_ctx_t* msgCtx);
// The engine's health and reload hook (ostrak_svc_skeleton.h): START starts the runtime and
// looks the service's composite service (OrvaneService) up, RESTART has the next start (or
// request) restart the runtime, which then reads its composites again (until then requests
// go on with the running one), QUERY tells whether the composite service is up (READY, also
// while a restart is pending), could not be brought up (FAILED) or neither yet (STARTING). A service
// without OrvaneService serves whatever its requests name, so it is READY: the runtime starts
// with its first request. Never throws.
int ostrak_svc_get_state(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env,
                         const ostrak_conf_t* conf, const ostrak_svc_t* svc, int action);
// The engine's ?wsdl hook (ostrak_svc_skeleton.h): the WSDL file of the composite service that
// requests for `name` reach through svc (its own composite service, OrvaneService, when svc
// names one, else the composite service `name` of the default component), bringing the runtime
// up first if needed. That is the WSDL its binding or WSDL interface names, else the one of the
// namespace of its own name (the WSDL orvane_add_cpp_component(... WSDL) writes for a C++
// service offered with a bare binding.ws). Null when there is none. Never throws.
char* ostrak_svc_get_wsdl_file(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env,
                               const ostrak_conf_t* conf, const ostrak_svc_t* svc,
                               const char* name);
// Starts the runtime on the root (restarting it when the root or the component differ from
// the running one) and looks the composite service up in the component (empty: the default
// component). Failures are logged. Never throws.
void OstrakService_initializeRuntime(const ostrak_env_t* env, const char* systemRoot,
                                     const char* componentName, const char* serviceName);

} // extern "C"

#endif
