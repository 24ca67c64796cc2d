/* Service and operation names from a request address. */
#ifndef OSTRAK_URL_H
#define OSTRAK_URL_H

#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* The path under which the engine serves its services. */
#define OSTRAK_SERVICES_PATH "/ostrak/services/"

/* Splits an address under /ostrak/services/ into service and operation names, e.g.
 * "http://host:9090/ostrak/services/CalculatorService/add" -> "CalculatorService", "add".
 * The address is an absolute URL or just its path; a query ("?wsdl") or fragment is ignored.
 * Returns an allocated array of two strings: [0] the service name, [1] the operation name or
 * null when the path names only the service (a trailing "/" is allowed). The caller frees
 * both strings and the array with OSTRAK_FREE.
 * Returns null (error OSTRAK_ERROR_URL_NOT_SERVICE_PATH) for an address that is not under
 * /ostrak/services/, has no service name, has more than two names below it, or has a name
 * that is not made of letters, digits, '.', '-' and '_' (or starts with '.'). */
char** ostrak_parse_request_url_for_svc_and_op(const ostrak_env_t* env, const char* request);

OSTRAK_EXTERN_C_END

#endif
