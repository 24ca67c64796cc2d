/* The engine configuration: the services and engaged handlers read from a repository. */
#ifndef OSTRAK_CONF_H
#define OSTRAK_CONF_H

#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_svc.h>

OSTRAK_EXTERN_C_BEGIN

/* Reads the repository directory (modules/NAME/module.xml, services/NAME/service.xml; see
 * the engine's README), loads the handler modules and creates their engaged handlers, and
 * loads each service library. A module or service that cannot be read or loaded is logged
 * at error level and left out (a service whose library fails to load stays known, so that
 * its requests get a fault naming the reason). Null when repository is not a directory
 * (error set). env must outlive the configuration. The caller frees it with
 * ostrak_conf_free. */
ostrak_conf_t* ostrak_conf_create(const ostrak_env_t* env, const char* repository);

/* An empty configuration, for services added with ostrak_conf_add_svc. */
ostrak_conf_t* ostrak_conf_create_empty(const ostrak_env_t* env);

/* Releases the handlers, skeletons, modules and services, and unloads their libraries.
 * Null is ignored. */
void ostrak_conf_free(const ostrak_env_t* env, ostrak_conf_t* conf);

/* Adds a service; the configuration owns it from then on (also on failure, when it is
 * freed). Fails when a service of that name exists already. */
ostrak_status_t ostrak_conf_add_svc(const ostrak_env_t* env, ostrak_conf_t* conf,
                                    ostrak_svc_t* svc);

/* The service of that name, or null. Owned by the configuration. */
ostrak_svc_t* ostrak_conf_get_svc(const ostrak_env_t* env, const ostrak_conf_t* conf,
                                  const char* name);

/* The repository directory, or null for a configuration not read from one. */
const char* ostrak_conf_get_repository(const ostrak_env_t* env, const ostrak_conf_t* conf);

OSTRAK_EXTERN_C_END

#endif
