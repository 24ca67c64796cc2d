// The engine's HTTP server: serves the services of a repository over HTTP/1.1, SOAP 1.1 and
// SOAP 1.2, on a pool of worker threads.
#include <ostrak/ostrak_http_server.h>

#include "engine/http_server.h"
#include "engine/records.h"
#include "engine/request_processor.h"

#include <ostrak/ostrak_conf.h>
#include <ostrak/ostrak_log.h>

#include <ostrak/ostrak_url.h>

#include <algorithm>
#include <thread>

using ostrak::guarded;

struct ostrak_http_server {
    const ostrak_env_t* env = nullptr;
    ostrak_conf_t* conf = nullptr;
    std::string address;
    ostrak_http_server_options_t options{};
    std::unique_ptr<ostrak::RequestProcessor> processor;
    std::unique_ptr<ostrak::HttpServer> http;
};

extern "C" {

void ostrak_http_server_options_init(ostrak_http_server_options_t* options) {
    if (options == nullptr) {
        return;
    }
    options->address = "127.0.0.1";
    options->port = 9090;
    options->threads = 0;
    options->max_request_bytes = 16u * 1024 * 1024;
    options->idle_timeout_seconds = 30;
    options->max_connections = 1024;
    options->header_timeout_seconds = 10;
    options->min_body_rate = 1024;
    options->max_buffered_bytes = 256u * 1024 * 1024;
    dendrix_parser_limits_init(&options->xml_limits);
}

ostrak_http_server_t* ostrak_http_server_create(const ostrak_env_t* env, const char* repository,
                                                const ostrak_http_server_options_t* options) {
    ostrak_conf_t* conf = ostrak_conf_create(env, repository);
    if (conf == nullptr) {
        return nullptr;
    }
    ostrak_http_server_t* server = guarded<ostrak_http_server_t*>(env, nullptr, [&] {
        auto made = std::make_unique<ostrak_http_server>();
        made->env = env;
        made->conf = conf;
        if (options != nullptr) {
            made->options = *options;
        } else {
            ostrak_http_server_options_init(&made->options);
        }
        made->address = made->options.address != nullptr ? made->options.address : "127.0.0.1";
        if (made->options.threads == 0) {
            made->options.threads = std::max(1u, std::thread::hardware_concurrency());
        }
        made->processor =
            std::make_unique<ostrak::RequestProcessor>(env, conf, made->options.xml_limits);
        ostrak::HttpServerLimits limits;
        limits.max_body_bytes = made->options.max_request_bytes;
        limits.max_buffered_bytes = made->options.max_buffered_bytes;
        limits.idle_timeout_seconds = made->options.idle_timeout_seconds;
        limits.header_timeout_seconds = made->options.header_timeout_seconds;
        limits.min_body_rate = made->options.min_body_rate;
        limits.max_connections = made->options.max_connections;
        ostrak::RequestProcessor* processor = made->processor.get();
        made->http = std::make_unique<ostrak::HttpServer>(
            [processor](const ostrak::HttpRequest& request) { return processor->process(request); },
            [env](const std::string& line) { OSTRAK_LOG_ERROR(env, "%s", line.c_str()); },
            [env](const std::string& line) { OSTRAK_LOG_WARNING(env, "%s", line.c_str()); },
            limits);
        return made.release();
    });
    if (server == nullptr) {
        ostrak_conf_free(env, conf);
    }
    return server;
}

ostrak_status_t ostrak_http_server_start(const ostrak_env_t* env, ostrak_http_server_t* server) {
    if (server == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "server is null");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        std::string error;
        if (!server->http->start(server->address, server->options.port, server->options.threads,
                                 error)) {
            return ostrak_env_set_error(env, OSTRAK_ERROR_SERVER_START_FAILED, "%s", error.c_str());
        }
        std::string host = server->address.find(':') != std::string::npos
                               ? "[" + server->address + "]"
                               : server->address;
        OSTRAK_LOG_INFO(env, "serving %s on http://%s:%u%s with %u worker threads",
                        ostrak_conf_get_repository(env, server->conf), host.c_str(),
                        server->http->port(), OSTRAK_SERVICES_PATH, server->options.threads);
        return OSTRAK_SUCCESS;
    });
}

unsigned ostrak_http_server_get_port(const ostrak_env_t*, const ostrak_http_server_t* server) {
    return server != nullptr && server->http->running() ? server->http->port() : 0;
}

ostrak_status_t ostrak_http_server_stop(const ostrak_env_t* env, ostrak_http_server_t* server) {
    if (server == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "server is null");
    }
    if (server->http->running()) {
        server->http->stop();
        OSTRAK_LOG_INFO(env, "server stopped");
    }
    return OSTRAK_SUCCESS;
}

void ostrak_http_server_free(const ostrak_env_t* env, ostrak_http_server_t* server) {
    if (server == nullptr) {
        return;
    }
    ostrak_http_server_stop(env, server);
    server->http.reset();
    server->processor.reset();
    ostrak_conf_free(env, server->conf);
    delete server;
}

} // extern "C"
