/* Handler modules: libraries under the repository's modules/ that contribute handlers.
 * A module library exports
 *   int ostrak_get_instance(ostrak_module_t** module, const ostrak_env_t* env);   -> 1
 *   int ostrak_remove_instance(ostrak_module_t* module, const ostrak_env_t* env); -> status
 * The engine gets the module, calls init, then fill_handler_create_func_map, and creates each
 * handler the module's descriptor engages through the map. When the configuration is freed,
 * the engine frees those handlers and releases the module with ostrak_remove_instance. */
#ifndef OSTRAK_MODULE_H
#define OSTRAK_MODULE_H

#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_handler.h>
#include <ostrak/ostrak_hash.h>
#include <ostrak/ostrak_qname.h>

OSTRAK_EXTERN_C_BEGIN

/* Creates a handler; name is the handler's qualified name (the caller keeps it). */
typedef ostrak_handler_t* (*ostrak_handler_create_func_t)(const ostrak_env_t* env,
                                                          const ostrak_qname_t* name);

typedef struct ostrak_module_ops {
    /* Called once after loading, with the configuration being built and the module's
     * directory in the repository. */
    ostrak_status_t (*init)(ostrak_module_t* module, const ostrak_env_t* env, ostrak_conf_t* conf,
                            const char* module_dir);
    /* Releases the module's resources and the module (for the module's own use; the engine
     * releases modules through ostrak_remove_instance). */
    ostrak_status_t (*shutdown)(ostrak_module_t* module, const ostrak_env_t* env);
    /* Creates handler_create_func_map and enters each handler name (key length -1) with its
     * ostrak_handler_create_func_t. */
    ostrak_status_t (*fill_handler_create_func_map)(ostrak_module_t* module,
                                                    const ostrak_env_t* env);
} ostrak_module_ops_t;

struct ostrak_module {
    ostrak_module_ops_t* ops;
    ostrak_hash_t* handler_create_func_map; /* handler name -> ostrak_handler_create_func_t */
};

OSTRAK_EXTERN_C_END

#endif
