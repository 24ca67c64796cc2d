// OstrakDispatcher: the SOAP engine's handler module that sends requests for composite
// services to the engine service "OrvaneService" and its operation "execute".
#ifndef ORVANE_SCA_WS_OSTRAKDISPATCHER_H
#define ORVANE_SCA_WS_OSTRAKDISPATCHER_H

#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_qname.h>

extern "C" {

// The engine's entries: a module (from the environment's allocator) whose table holds
// moduleInit, moduleShutdown and fillHandlerCreateMap; released by ostrak_remove_instance
// (0 for a null module), which frees the table, the handler map and the module.
int ostrak_get_instance(ostrak_module_t** module, const ostrak_env_t* env);
int ostrak_remove_instance(ostrak_module_t* module, const ostrak_env_t* env);

int OstrakDispatcher_moduleInit(ostrak_module_t* module, const ostrak_env_t* env,
                                ostrak_conf_t* conf, const char* moduleDir);
int OstrakDispatcher_moduleShutdown(ostrak_module_t* module, const ostrak_env_t* env);
// Enters "OrvaneDispatcher" -> OstrakDispatcher_create; 0 without an environment.
int OstrakDispatcher_fillHandlerCreateMap(ostrak_module_t* module, const ostrak_env_t* env);

// A handler whose invoke is OstrakDispatcher_invoke (owned by the caller), or null when the
// engine creates none. The name is not used.
ostrak_handler_t* OstrakDispatcher_create(const ostrak_env_t* env, const ostrak_qname_t* name);

// Gives a server-side request without a service the engine service "OrvaneService", and one
// without an operation its service's operation "execute". 0 without an environment, else 1.
int OstrakDispatcher_invoke(ostrak_handler_t* handler, const ostrak_env_t* env,
                            ostrak_msg_ctx_t* msgCtx);
// The configuration's service "OrvaneService", or null.
ostrak_svc_t* OstrakDispatcher_findService(ostrak_msg_ctx_t* msgCtx, const ostrak_env_t* env);
// The service's operation "execute", or null.
ostrak_op_t* OstrakDispatcher_findOperation(ostrak_msg_ctx_t* msgCtx, const ostrak_env_t* env,
                                            ostrak_svc_t* service);

} // extern "C"

#endif
