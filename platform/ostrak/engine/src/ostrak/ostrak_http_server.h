/* The engine's HTTP server: serves the services of a repository over HTTP/1.1, SOAP 1.1 and
 * SOAP 1.2, on a pool of worker threads. */
#ifndef OSTRAK_HTTP_SERVER_H
#define OSTRAK_HTTP_SERVER_H

#include <stddef.h>

#include <dendrix/dendrix_parser.h>
#include <ostrak/ostrak_defines.h>
#include <ostrak/ostrak_engine_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* GET or HEAD: 200 with a JSON body {"state":"ready","services":[{"name":...,"state":...}]}
 * when every service is ready, else 503 with the state "starting" (before warm_up has brought
 * the services up), "stopping" (draining), "failed" (a service that could not be loaded or
 * brought up) or "starting" (a service not up yet). */
#define OSTRAK_HEALTH_PATH "/ostrak/health"

typedef struct ostrak_http_server_options {
    const char* address;           /* numeric IPv4 or IPv6 address to bind; "127.0.0.1" */
    unsigned port;                 /* 9090; 0 picks a free port (see get_port) */
    unsigned threads;              /* requests handled at once; 0: the number of cores */
    size_t max_request_bytes;      /* larger bodies get 413; 16 MiB */
    unsigned idle_timeout_seconds; /* a connection that sends nothing this long is closed, and
                                      a kept-alive one that sends no whole request header
                                      this long after its last response; 30 */
    unsigned max_connections;      /* connections served at once; 1024. Beyond them, the one
                                      that has waited longest (at least a second) for a request
                                      is closed, or else the new one gets 503 */
    unsigned header_timeout_seconds; /* a new connection's whole request header block must
                                        arrive within this time; 10 */
    size_t min_body_rate;            /* after as much grace again, a body must arrive at no
                                        less than this many bytes per second; 1024 */
    size_t max_buffered_bytes;       /* all request bodies held at once; beyond, 503;
                                        256 MiB */
    dendrix_parser_limits_t xml_limits; /* for SOAP messages; dendrix_parser_limits_init */
    int reuse_port;                 /* nonzero: SO_REUSEPORT on the listener, so that several
                                       processes share the port; 0 */
    unsigned drain_seconds;         /* on stop, the longest wait for requests in flight; 10 */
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

/* Brings every service up (each library's state function with START, see
 * ostrak_svc_skeleton.h); the health endpoint answers "starting" until this has returned.
 * Safe while requests run. */
ostrak_status_t ostrak_http_server_warm_up(const ostrak_env_t* env, ostrak_http_server_t* server);

/* Reads the repository again and brings its services up afresh (RESTART, then START), then
 * new requests go to the new configuration; requests in flight finish on the old one, which
 * is freed after its last request (the call returns then). When the repository cannot be read, OSTRAK_FAILURE (error
 * set) and the running configuration stays. Connections stay open throughout. */
ostrak_status_t ostrak_http_server_reload(const ostrak_env_t* env, ostrak_http_server_t* server);

/* The port the server listens on (0 when it is not running). */
unsigned ostrak_http_server_get_port(const ostrak_env_t* env, const ostrak_http_server_t* server);

/* Stops accepting connections, lets the requests in flight finish (up to drain_seconds; their
 * responses close their connections), then stops. A server that is not running is left alone. */
ostrak_status_t ostrak_http_server_stop(const ostrak_env_t* env, ostrak_http_server_t* server);

/* Stops the server if it runs and frees it with its configuration. Null is ignored. */
void ostrak_http_server_free(const ostrak_env_t* env, ostrak_http_server_t* server);

OSTRAK_EXTERN_C_END

#endif
