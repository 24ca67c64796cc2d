// The layouts of the engine's opaque records, shared by the files that implement them.
#pragma once

#include "library.h"
#include "ostrak_guard.h"

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_endpoint_ref.h>
#include <ostrak/ostrak_handler.h>
#include <ostrak/ostrak_module.h>
#include <ostrak/ostrak_msg_ctx.h>
#include <ostrak/ostrak_op.h>
#include <ostrak/ostrak_options.h>
#include <ostrak/ostrak_qname.h>
#include <ostrak/ostrak_svc.h>
#include <ostrak/ostrak_svc_skeleton.h>

#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

struct ostrak_endpoint_ref {
    std::string address;
};

struct ostrak_op {
    ostrak_qname_t* qname = nullptr;
    std::string mep = OSTRAK_MEP_URI_IN_OUT;
    std::string action;
    bool has_action = false;
};

struct ostrak_svc {
    std::string name;
    std::vector<ostrak_op_t*> ops;
    std::vector<std::pair<std::string, std::string>> params;
    std::string wsdl_path;
    // Set for services loaded from a repository.
    std::unique_ptr<ostrak::Library> library;
    ostrak_svc_skeleton_t* skeleton = nullptr;
    std::string load_error; // why the service library could not be loaded, else empty
};

struct ostrak_conf {
    std::string repository;
    bool from_repository = false;
    std::map<std::string, ostrak_svc_t*> services;
    struct LoadedModule {
        std::unique_ptr<ostrak::Library> library;
        ostrak_module_t* module = nullptr;
    };
    std::vector<LoadedModule> modules;
    std::vector<ostrak_handler_t*> handlers; // engaged, in dispatch order
};

struct ostrak_msg_ctx {
    ostrak_conf_t* conf = nullptr;
    bool server_side = false;
    bool op_from_address = false;
    ostrak_endpoint_ref_t* to = nullptr;
    ostrak_svc_t* svc = nullptr;
    ostrak_op_t* op = nullptr;
    int soap_version = OSTRAK_SOAP_VERSION_11;
    std::string action;
    bool has_action = false;
    dendrix_node_t* body_first_element = nullptr;
    dendrix_node_t* soap_header = nullptr;
    std::vector<const dendrix_node_t*> understood_headers;
    ostrak_msg_ctx_find_svc_func_t find_svc = nullptr;
    ostrak_msg_ctx_find_op_func_t find_op = nullptr;
};

struct ostrak_options {
    ostrak_endpoint_ref_t* to = nullptr;
    int soap_version = OSTRAK_SOAP_VERSION_11;
    std::string action;
    long timeout_ms = OSTRAK_OPTIONS_DEFAULT_TIMEOUT_MS;
};

// A fault the client received; its qualified names are owned, the detail is borrowed from
// the response tree the client keeps beside it.
struct ostrak_soap_fault {
    struct QNameDeleter {
        void operator()(ostrak_qname_t* qname) const { ostrak_qname_free(nullptr, qname); }
    };
    using QName = std::unique_ptr<ostrak_qname_t, QNameDeleter>;

    int soap_version = OSTRAK_SOAP_VERSION_11;
    QName code;
    std::vector<QName> subcodes;
    std::vector<std::pair<std::string, std::string>> reasons; // xml:lang, text
    dendrix_node_t* detail = nullptr;
};

namespace ostrak {

inline std::string orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace ostrak
