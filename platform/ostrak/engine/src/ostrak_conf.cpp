// The engine configuration: the services and engaged handlers read from a repository.
#include <ostrak/ostrak_conf.h>

#include "engine/records.h"
#include "engine/repository.h"

#include <ostrak/ostrak_hash.h>
#include <ostrak/ostrak_log.h>
#include <ostrak/ostrak_string.h>

#include <memory>

using ostrak::guarded;

namespace {

// The entry points of a handler or service library, with the types they are declared with
// for that kind of record (calling them through any other type is undefined).
template <typename Record>
struct EntryPoints {
    using Get = int (*)(Record**, const ostrak_env_t*);
    using Remove = int (*)(Record*, const ostrak_env_t*);
    Get get = nullptr;
    Remove remove = nullptr;
};

template <typename Record>
EntryPoints<Record> entryPoints(ostrak::Library& library) {
    EntryPoints<Record> entries;
    entries.get =
        reinterpret_cast<typename EntryPoints<Record>::Get>(library.symbol("ostrak_get_instance"));
    entries.remove = reinterpret_cast<typename EntryPoints<Record>::Remove>(
        library.symbol("ostrak_remove_instance"));
    return entries;
}

// Frees a service made while loading, unless it reached the configuration.
struct ServiceFree {
    const ostrak_env_t* env;
    void operator()(ostrak_svc_t* svc) const { ostrak_svc_free(env, svc); }
};
using OwnedService = std::unique_ptr<ostrak_svc_t, ServiceFree>;

// Hands an instance back to its library's ostrak_remove_instance, unless it was kept.
template <typename Record>
struct InstanceRemove {
    const ostrak_env_t* env;
    typename EntryPoints<Record>::Remove remove;
    void operator()(Record* instance) const { remove(instance, env); }
};
template <typename Record>
using OwnedInstance = std::unique_ptr<Record, InstanceRemove<Record>>;

// Opens the library at path and has its ostrak_get_instance make an instance, named `what` in
// the reason kept in why when that fails.
template <typename Record>
bool instantiate(const ostrak_env_t* env, ostrak::Library& library, const std::string& path,
                 const char* what, Record*& instance, EntryPoints<Record>& entries,
                 std::string& why) {
    if (!library.open(path)) {
        why = library.error();
        return false;
    }
    entries = entryPoints<Record>(library);
    if (entries.get == nullptr || entries.remove == nullptr) {
        why = library.error();
        return false;
    }
    if (entries.get(&instance, env) != OSTRAK_SUCCESS || instance == nullptr) {
        why = std::string("ostrak_get_instance made no ") + what;
        return false;
    }
    return true;
}

// Loads a service's library and makes its skeleton; a failure is kept as the service's
// load error, so requests to it get a fault that says why.
void loadServiceLibrary(const ostrak_env_t* env, ostrak_svc_t* svc,
                        const ostrak::ServiceDescriptor& descriptor) {
    std::string path = ostrak::resolveLibrary(descriptor.directory, descriptor.library);
    auto library = std::make_unique<ostrak::Library>();
    auto fail = [&](const std::string& why) {
        svc->load_error = "the library of service " + svc->name + " cannot be loaded: " + why;
        OSTRAK_LOG_ERROR(env, "%s", svc->load_error.c_str());
    };
    ostrak_svc_skeleton_t* skeleton = nullptr;
    EntryPoints<ostrak_svc_skeleton_t> entries;
    std::string reason;
    if (!instantiate(env, *library, path, "skeleton", skeleton, entries, reason)) {
        return fail(reason);
    }
    // Declared after the library, so the skeleton goes back before its code is unloaded.
    OwnedInstance<ostrak_svc_skeleton_t> owned(skeleton, {env, entries.remove});
    const ostrak_svc_skeleton_ops_t* ops = skeleton->ops;
    if (ops == nullptr || ops->invoke == nullptr) {
        owned.reset();
        return fail("its skeleton has no invoke operation");
    }
    if ((ops->init != nullptr && ops->init(skeleton, env) != OSTRAK_SUCCESS) ||
        (ops->init_with_svc != nullptr &&
         ops->init_with_svc(skeleton, env, svc) != OSTRAK_SUCCESS)) {
        owned.reset();
        return fail("its skeleton failed to initialise");
    }
    svc->skeleton = owned.release();
    svc->library = std::move(library);
    OSTRAK_LOG_INFO(env, "service %s loaded from %s", svc->name.c_str(), path.c_str());
}

OwnedService makeService(const ostrak_env_t* env, const ostrak::ServiceDescriptor& descriptor) {
    OwnedService owned(ostrak_svc_create(env, descriptor.name.c_str()), {env});
    ostrak_svc_t* svc = owned.get();
    if (svc == nullptr) {
        return owned;
    }
    for (const auto& param : descriptor.parameters) {
        ostrak_svc_set_param(env, svc, param.first.c_str(), param.second.c_str());
    }
    for (const auto& operation : descriptor.operations) {
        ostrak_qname_t* qname = ostrak_qname_create(env, operation.name.c_str(), nullptr, nullptr);
        ostrak_op_t* op = ostrak_op_create_with_qname(env, qname);
        ostrak_qname_free(env, qname);
        if (op == nullptr) {
            OSTRAK_LOG_ERROR(env, "service %s: operation %s cannot be made: %s",
                             svc->name.c_str(), operation.name.c_str(),
                             ostrak_error_get_message(ostrak_env_get_error(env)));
            continue;
        }
        if (!operation.pattern.empty()) {
            ostrak_op_set_msg_exchange_pattern(env, op, operation.pattern.c_str());
        }
        if (!operation.action.empty() &&
            ostrak_op_set_soap_action(env, op, operation.action.c_str()) != OSTRAK_SUCCESS) {
            OSTRAK_LOG_ERROR(env, "service %s, operation %s: %s", svc->name.c_str(),
                             operation.name.c_str(),
                             ostrak_error_get_message(ostrak_env_get_error(env)));
        }
        if (ostrak_svc_add_op(env, svc, op) != OSTRAK_SUCCESS) {
            OSTRAK_LOG_ERROR(env, "service %s: %s", svc->name.c_str(),
                             ostrak_error_get_message(ostrak_env_get_error(env)));
        }
    }
    if (!descriptor.wsdl_path.empty()) {
        svc->wsdl_path = descriptor.wsdl_path.front() == '/'
                             ? descriptor.wsdl_path
                             : descriptor.directory + "/" + descriptor.wsdl_path;
    }
    loadServiceLibrary(env, svc, descriptor);
    return owned;
}

// Loads a module, then creates the handlers its descriptor engages, in order.
void loadModule(const ostrak_env_t* env, ostrak_conf_t* conf,
                const ostrak::ModuleDescriptor& descriptor) {
    std::string path = ostrak::resolveLibrary(descriptor.directory, descriptor.library);
    auto library = std::make_unique<ostrak::Library>();
    auto fail = [&](const std::string& why) {
        OSTRAK_LOG_ERROR(env, "module %s cannot be loaded: %s", descriptor.name.c_str(),
                         why.c_str());
    };
    ostrak_module_t* module = nullptr;
    EntryPoints<ostrak_module_t> entries;
    std::string reason;
    if (!instantiate(env, *library, path, "module", module, entries, reason)) {
        return fail(reason);
    }
    // Declared after the library, so the module goes back before its code is unloaded.
    OwnedInstance<ostrak_module_t> owned(module, {env, entries.remove});
    const ostrak_module_ops_t* ops = module->ops;
    if (ops == nullptr || ops->fill_handler_create_func_map == nullptr ||
        (ops->init != nullptr &&
         ops->init(module, env, conf, descriptor.directory.c_str()) != OSTRAK_SUCCESS) ||
        ops->fill_handler_create_func_map(module, env) != OSTRAK_SUCCESS) {
        owned.reset();
        return fail("the module failed to initialise");
    }
    // Room first, so that neither the module nor a handler is left unowned by a failed append.
    conf->modules.reserve(conf->modules.size() + 1);
    conf->handlers.reserve(conf->handlers.size() + descriptor.handlers.size());
    conf->modules.push_back({std::move(library), owned.release()});
    for (const std::string& name : descriptor.handlers) {
        auto create = reinterpret_cast<ostrak_handler_create_func_t>(ostrak_hash_get(
            env, module->handler_create_func_map, name.c_str(), OSTRAK_HASH_KEY_STRING));
        if (create == nullptr) {
            OSTRAK_LOG_ERROR(env, "module %s has no handler %s", descriptor.name.c_str(),
                             name.c_str());
            continue;
        }
        ostrak_qname_t* qname = ostrak_qname_create(env, name.c_str(), nullptr, nullptr);
        ostrak_handler_t* handler = create(env, qname);
        ostrak_qname_free(env, qname);
        if (handler == nullptr || handler->ops == nullptr || handler->ops->invoke == nullptr) {
            OSTRAK_LOG_ERROR(env, "module %s made no usable handler %s", descriptor.name.c_str(),
                             name.c_str());
            ostrak_handler_free(env, handler);
            continue;
        }
        OSTRAK_FREE(env, handler->name);
        handler->name = ostrak_strdup(env, name.c_str());
        conf->handlers.push_back(handler);
        OSTRAK_LOG_INFO(env, "handler %s engaged from module %s", name.c_str(),
                        descriptor.name.c_str());
    }
}

} // namespace

extern "C" {

ostrak_conf_t* ostrak_conf_create_empty(const ostrak_env_t* env) {
    return guarded<ostrak_conf_t*>(env, nullptr, [] { return new ostrak_conf(); });
}

ostrak_conf_t* ostrak_conf_create(const ostrak_env_t* env, const char* repository) {
    if (repository == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "repository is null");
        return nullptr;
    }
    ostrak_conf_t* conf = ostrak_conf_create_empty(env);
    if (conf == nullptr) {
        return nullptr;
    }
    bool ok = guarded<bool>(env, false, [&] {
        conf->repository = repository;
        conf->from_repository = true;
        ostrak::Repository descriptors;
        std::vector<std::string> errors;
        bool read = ostrak::readRepository(repository, descriptors, errors);
        for (const std::string& error : errors) {
            OSTRAK_LOG_ERROR(env, "%s", error.c_str());
        }
        if (!read) {
            ostrak_env_set_error(env, OSTRAK_ERROR_REPOSITORY_NOT_FOUND, "%s",
                                 errors.back().c_str());
            return false;
        }
        for (const auto& module : descriptors.modules) {
            loadModule(env, conf, module);
        }
        for (const auto& service : descriptors.services) {
            if (conf->services.count(service.name) != 0) {
                OSTRAK_LOG_ERROR(env, "service %s is described twice; %s is ignored",
                                 service.name.c_str(), service.directory.c_str());
                continue;
            }
            if (OwnedService svc = makeService(env, service)) {
                conf->services.emplace(svc->name, svc.get());
                svc.release();
            }
        }
        return true;
    });
    if (!ok) {
        ostrak_conf_free(env, conf);
        return nullptr;
    }
    return conf;
}

void ostrak_conf_free(const ostrak_env_t* env, ostrak_conf_t* conf) {
    if (conf == nullptr) {
        return;
    }
    // Handlers first: their code lives in the module libraries.
    for (ostrak_handler_t* handler : conf->handlers) {
        ostrak_handler_free(env, handler);
    }
    for (auto& loaded : conf->modules) {
        auto remove = entryPoints<ostrak_module_t>(*loaded.library).remove;
        if (remove != nullptr) {
            remove(loaded.module, env);
        }
    }
    for (auto& entry : conf->services) {
        ostrak_svc_free(env, entry.second);
    }
    delete conf;
}

ostrak_status_t ostrak_conf_add_svc(const ostrak_env_t* env, ostrak_conf_t* conf,
                                    ostrak_svc_t* svc) {
    if (conf == nullptr || svc == nullptr) {
        ostrak_svc_free(env, svc);
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                    "configuration or service is null");
    }
    if (conf->services.count(svc->name) != 0) {
        ostrak_status_t status = ostrak_env_set_error(
            env, OSTRAK_ERROR_INVALID_PARAM, "service %s exists already", svc->name.c_str());
        ostrak_svc_free(env, svc);
        return status;
    }
    ostrak_status_t status = guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        conf->services.emplace(svc->name, svc);
        return OSTRAK_SUCCESS;
    });
    if (status != OSTRAK_SUCCESS) {
        ostrak_svc_free(env, svc);
    }
    return status;
}

ostrak_svc_t* ostrak_conf_get_svc(const ostrak_env_t*, const ostrak_conf_t* conf,
                                  const char* name) {
    if (conf == nullptr || name == nullptr) {
        return nullptr;
    }
    auto found = conf->services.find(name);
    return found != conf->services.end() ? found->second : nullptr;
}

// Gives null for a configuration that was not read from a repository. The text belongs to the
// configuration and goes with it.
const char* ostrak_conf_get_repository(const ostrak_env_t*, const ostrak_conf_t* conf) {
    return conf != nullptr && conf->from_repository ? conf->repository.c_str() : nullptr;
}

} // extern "C"
