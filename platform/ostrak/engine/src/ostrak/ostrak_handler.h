/* Handlers: steps the engine runs, in the configured order, on every request it dispatches.
 * A handler module creates them through ostrak_handler_create and replaces entries of their
 * operations table, typically invoke. */
#ifndef OSTRAK_HANDLER_H
#define OSTRAK_HANDLER_H

#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

typedef struct ostrak_handler_ops {
    /* Releases the handler; the default frees the record and its table. */
    ostrak_status_t (*free)(ostrak_handler_t* handler, const ostrak_env_t* env);
    /* The handler's name (as engaged in the repository), or null; owned by the handler. */
    const char* (*get_name)(const ostrak_handler_t* handler, const ostrak_env_t* env);
    /* Acts on a request; OSTRAK_SUCCESS lets the dispatch go on, OSTRAK_FAILURE ends the
     * request with a fault. The default does nothing and succeeds. */
    ostrak_status_t (*invoke)(ostrak_handler_t* handler, const ostrak_env_t* env,
                              ostrak_msg_ctx_t* msg_ctx);
} ostrak_handler_ops_t;

struct ostrak_handler {
    ostrak_handler_ops_t* ops; /* this handler's own table: entries may be replaced */
    void* data;                /* free for the module's use; the default free ignores it */
    char* name;                /* set by the engine; use ops->get_name */
};

/* Creates a handler with the default operations. Null when out of memory (error set).
 * Released with handler->ops->free (the engine does so for the handlers it engages). */
ostrak_handler_t* ostrak_handler_create(const ostrak_env_t* env);

/* Releases a handler through its free entry. Null is ignored. */
void ostrak_handler_free(const ostrak_env_t* env, ostrak_handler_t* handler);

OSTRAK_EXTERN_C_END

#endif
