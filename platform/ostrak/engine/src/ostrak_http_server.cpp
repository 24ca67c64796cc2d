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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using ostrak::guarded;

namespace {

// One reading of the repository: its configuration, the request processor over it and the
// state functions of its services. A request keeps the generation it started with, so a
// reload frees the old one only after its last request.
struct Generation {
    struct Service {
        ostrak_svc_t* svc;
        ostrak_svc_get_state_func_t state; // null: ready once loaded
    };

    struct ConfRelease {
        const ostrak_env_t* env;
        void operator()(ostrak_conf_t* conf) const { ostrak_conf_free(env, conf); }
    };
    using OwnedConf = std::unique_ptr<ostrak_conf_t, ConfRelease>;

    Generation(const ostrak_env_t* env, OwnedConf owned, const dendrix_parser_limits_t& xml_limits)
        : env(env), conf(std::move(owned)),
          processor(std::make_unique<ostrak::RequestProcessor>(env, conf.get(), xml_limits)) {
        for (const auto& entry : conf->services) {
            ostrak_svc_t* svc = entry.second;
            ostrak_svc_get_state_func_t state = nullptr;
            if (svc->skeleton != nullptr && svc->library != nullptr) {
                state = reinterpret_cast<ostrak_svc_get_state_func_t>(
                    svc->library->symbol(OSTRAK_SVC_GET_STATE_SYMBOL));
            }
            services.push_back({svc, state});
        }
    }

    // Asks every service with a state function to do the action.
    void tellServices(ostrak_svc_state_action_t action) const {
        for (const Service& service : services) {
            if (service.state != nullptr) {
                service.state(service.svc->skeleton, env, conf.get(), service.svc, action);
            }
        }
    }

    const ostrak_env_t* env;
    OwnedConf conf;
    // Declared after the configuration it reads, so it goes first.
    std::unique_ptr<ostrak::RequestProcessor> processor;
    std::vector<Service> services; // by name
};

// The generation requests are served with, published without a lock on the request path
// (two slots): a request counts itself in on the slot it read and checks that the slot is
// still the published one; a replacement fills the other slot, publishes it and frees the
// old generation once the requests counted in on it have left.
class PublishedGeneration {
public:
    explicit PublishedGeneration(std::unique_ptr<Generation> first) {
        slots_[0] = std::move(first);
    }

    // use(generation) with the published generation, which stays alive meanwhile.
    template <class Use>
    auto with(Use use) const {
        for (;;) {
            const int slot = published_.load();
            readers_[slot].fetch_add(1);
            if (published_.load() == slot) {
                struct Leave {
                    std::atomic<int>& readers;
                    ~Leave() { readers.fetch_sub(1); }
                } leave{readers_[slot]};
                return use(*slots_[slot]);
            }
            readers_[slot].fetch_sub(1); // a replacement came between: read again
        }
    }

    // One replacement at a time; returns after the old generation's last request.
    void replace(std::unique_ptr<Generation> fresh) {
        const int old = published_.load();
        slots_[1 - old] = std::move(fresh);
        published_.store(1 - old);
        while (readers_[old].load() != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        slots_[old].reset();
    }

private:
    std::unique_ptr<Generation> slots_[2];
    std::atomic<int> published_{0};
    mutable std::atomic<int> readers_[2] = {};
};

enum class Phase { Starting, Running, Stopping };

const char* stateName(int state) {
    switch (state) {
    case OSTRAK_SVC_STATE_READY:
        return "ready";
    case OSTRAK_SVC_STATE_STARTING:
        return "starting";
    default:
        return "failed";
    }
}

// A JSON string of the text (service names come from directory and descriptor names).
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

} // namespace

struct ostrak_http_server {
    const ostrak_env_t* env = nullptr;
    std::string repository;
    std::string address;
    ostrak_http_server_options_t options{};
    std::unique_ptr<ostrak::HttpServer> http;

    std::unique_ptr<PublishedGeneration> generation;
    std::mutex reload_lock; // one warm-up or reload at a time
    std::atomic<Phase> phase{Phase::Starting};

    ostrak::HttpResponse health(const ostrak::HttpRequest& request) {
        if (request.method != "GET" && request.method != "HEAD") {
            ostrak::HttpResponse refused = ostrak::plainResponse(405, "Method not allowed");
            refused.headers.emplace_back("Allow", "GET, HEAD");
            return refused;
        }
        return generation->with([&](const Generation& serving) { return health(serving); });
    }

    ostrak::HttpResponse health(const Generation& serving) {
        int worst = OSTRAK_SVC_STATE_READY;
        std::string services;
        for (const Generation::Service& service : serving.services) {
            int state = OSTRAK_SVC_STATE_FAILED;
            if (service.svc->skeleton != nullptr) {
                state = service.state != nullptr
                            ? service.state(service.svc->skeleton, env, serving.conf.get(),
                                            service.svc, OSTRAK_SVC_STATE_QUERY)
                            : OSTRAK_SVC_STATE_READY;
            }
            if (state != OSTRAK_SVC_STATE_READY && state != OSTRAK_SVC_STATE_STARTING) {
                state = OSTRAK_SVC_STATE_FAILED;
            }
            worst = std::max(worst, state);
            services += std::string(services.empty() ? "" : ",") + "{\"name\":" +
                        jsonString(service.svc->name) + ",\"state\":\"" + stateName(state) +
                        "\"}";
        }
        std::string overall = stateName(worst);
        Phase now = phase.load();
        if (now == Phase::Starting) {
            overall = "starting";
        } else if (now == Phase::Stopping) {
            overall = "stopping";
        }
        ostrak::HttpResponse reply;
        reply.status = overall == "ready" ? 200 : 503;
        reply.content_type = "application/json";
        reply.body = "{\"state\":\"" + overall + "\",\"services\":[" + services + "]}\n";
        reply.headers.emplace_back("Cache-Control", "no-store");
        return reply;
    }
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
    options->reuse_port = 0;
    options->drain_seconds = 10;
}

ostrak_http_server_t* ostrak_http_server_create(const ostrak_env_t* env, const char* repository,
                                                const ostrak_http_server_options_t* options) {
    ostrak_conf_t* conf = ostrak_conf_create(env, repository);
    if (conf == nullptr) {
        return nullptr;
    }
    Generation::OwnedConf owned(conf, Generation::ConfRelease{env});
    return guarded<ostrak_http_server_t*>(env, nullptr, [&] {
        auto made = std::make_unique<ostrak_http_server>();
        made->env = env;
        made->repository = repository;
        if (options != nullptr) {
            made->options = *options;
        } else {
            ostrak_http_server_options_init(&made->options);
        }
        made->address = made->options.address != nullptr ? made->options.address : "127.0.0.1";
        if (made->options.threads == 0) {
            made->options.threads = std::max(1u, std::thread::hardware_concurrency());
        }
        made->generation = std::make_unique<PublishedGeneration>(
            std::make_unique<Generation>(env, std::move(owned), made->options.xml_limits));
        ostrak::HttpServerLimits limits;
        limits.max_body_bytes = made->options.max_request_bytes;
        limits.max_buffered_bytes = made->options.max_buffered_bytes;
        limits.idle_timeout_seconds = made->options.idle_timeout_seconds;
        limits.header_timeout_seconds = made->options.header_timeout_seconds;
        limits.min_body_rate = made->options.min_body_rate;
        limits.max_connections = made->options.max_connections;
        ostrak_http_server* self = made.get();
        made->http = std::make_unique<ostrak::HttpServer>(
            [self](const ostrak::HttpRequest& request) {
                if (request.path == OSTRAK_HEALTH_PATH) {
                    return self->health(request);
                }
                return self->generation->with([&](const Generation& serving) {
                    return serving.processor->process(request);
                });
            },
            [env](const std::string& line) { OSTRAK_LOG_ERROR(env, "%s", line.c_str()); },
            [env](const std::string& line) { OSTRAK_LOG_WARNING(env, "%s", line.c_str()); },
            limits);
        made->http->allowGet(OSTRAK_HEALTH_PATH);
        return made.release();
    });
}

ostrak_status_t ostrak_http_server_start(const ostrak_env_t* env, ostrak_http_server_t* server) {
    if (server == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "server is null");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        std::string error;
        if (!server->http->start(server->address, server->options.port, server->options.threads,
                                 error, server->options.reuse_port != 0)) {
            return ostrak_env_set_error(env, OSTRAK_ERROR_SERVER_START_FAILED, "%s", error.c_str());
        }
        std::string host = server->address.find(':') != std::string::npos
                               ? "[" + server->address + "]"
                               : server->address;
        OSTRAK_LOG_INFO(env, "serving %s on http://%s:%u%s with %u worker threads",
                        server->repository.c_str(), host.c_str(),
                        server->http->port(), OSTRAK_SERVICES_PATH, server->options.threads);
        return OSTRAK_SUCCESS;
    });
}

ostrak_status_t ostrak_http_server_warm_up(const ostrak_env_t* env, ostrak_http_server_t* server) {
    if (server == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "server is null");
    }
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        std::lock_guard<std::mutex> one(server->reload_lock);
        server->generation->with(
            [](const Generation& serving) { serving.tellServices(OSTRAK_SVC_STATE_START); });
        Phase starting = Phase::Starting;
        server->phase.compare_exchange_strong(starting, Phase::Running);
        OSTRAK_LOG_INFO(env, "services brought up");
        return OSTRAK_SUCCESS;
    });
}

ostrak_status_t ostrak_http_server_reload(const ostrak_env_t* env, ostrak_http_server_t* server) {
    if (server == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "server is null");
    }
    std::lock_guard<std::mutex> one(server->reload_lock);
    ostrak_conf_t* conf = ostrak_conf_create(env, server->repository.c_str());
    if (conf == nullptr) {
        OSTRAK_LOG_ERROR(env, "reload of %s failed, the running configuration stays: %s",
                         server->repository.c_str(),
                         ostrak_error_get_message(ostrak_env_get_error(env)));
        return OSTRAK_FAILURE;
    }
    Generation::OwnedConf owned(conf, Generation::ConfRelease{env});
    return guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        auto fresh =
            std::make_unique<Generation>(env, std::move(owned), server->options.xml_limits);
        fresh->tellServices(OSTRAK_SVC_STATE_RESTART);
        fresh->tellServices(OSTRAK_SVC_STATE_START);
        server->generation->replace(std::move(fresh));
        OSTRAK_LOG_INFO(env, "repository %s read again", server->repository.c_str());
        return OSTRAK_SUCCESS;
    });
}

// Gives 0 while the server is not running, whatever port the options ask for.
unsigned ostrak_http_server_get_port(const ostrak_env_t*, const ostrak_http_server_t* server) {
    return server != nullptr && server->http->running() ? server->http->port() : 0;
}

ostrak_status_t ostrak_http_server_stop(const ostrak_env_t* env, ostrak_http_server_t* server) {
    if (server == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "server is null");
    }
    if (server->http->running()) {
        server->phase = Phase::Stopping;
        server->http->stop(server->options.drain_seconds * 1000);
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
    server->generation.reset();
    delete server;
}

} // extern "C"
