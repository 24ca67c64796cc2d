/* The engine's HTTP server: serves the services of a repository over HTTP/1.1, SOAP 1.1 and
 * SOAP 1.2, on a pool of worker threads. */
#ifndef OSTRAK_HTTP_SERVER_H
#define OSTRAK_HTTP_SERVER_H

#include <stddef.h>

#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

typedef struct ostrak_http_server_options {
    const char* address;           /* numeric IPv4 or IPv6 address to bind; "127.0.0.1" */
    unsigned port;                 /* 9090; 0 picks a free port (see get_port) */
    unsigned threads;              /* worker threads; 0: the number of cores */
    size_t max_request_bytes;      /* larger bodies get 413; 16 MiB */
    unsigned idle_timeout_seconds; /* a connection idle this long is closed; 30 */
    unsigned max_connections;      /* connections served at once; 1024 */
} ostrak_http_server_options_t;

/* Fills options with the defaults above. */
void ostrak_http_server_options_init(ostrak_http_server_options_t* options);

/* Reads the repository (ostrak_conf_create) and prepares a server; nothing listens yet.
 * options null: the defaults. env must outlive the server; its log receives the server's
 * lines, and each request runs with a child environment of it. Null when the repository
 * cannot be read (error set). The caller frees the server with ostrak_http_server_free. */
ostrak_http_server_t* ostrak_http_server_create(const ostrak_env_t* env, const char* repository,
                                                const ostrak_http_server_options_t* options);

/* Starts listening; OSTRAK_FAILURE with OSTRAK_ERROR_SERVER_START_FAILED when the address
 * cannot be bound. */
ostrak_status_t ostrak_http_server_start(const ostrak_env_t* env, ostrak_http_server_t* server);

/* The port the server listens on (0 when it is not running). */
unsigned ostrak_http_server_get_port(const ostrak_env_t* env, const ostrak_http_server_t* server);

/* Stops accepting connections, lets the requests in flight finish (up to 10 seconds), then
 * stops. A server that is not running is left alone. */
ostrak_status_t ostrak_http_server_stop(const ostrak_env_t* env, ostrak_http_server_t* server);

/* Stops the server if it runs and frees it with its configuration. Null is ignored. */
void ostrak_http_server_free(const ostrak_env_t* env, ostrak_http_server_t* server);

OSTRAK_EXTERN_C_END

#endif
