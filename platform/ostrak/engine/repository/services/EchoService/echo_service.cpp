// The echo service: answers a request element NAME with NAMEResponse in the same namespace,
// holding copies of the request's child elements and text.
#include <dendrix/dendrix.h>
#include <ostrak/ostrak_engine.h>

#include <string>

namespace {

dendrix_node_t* echoInvoke(ostrak_svc_skeleton_t*, const ostrak_env_t* env, dendrix_node_t* node,
                           ostrak_msg_ctx_t*) {
    dendrix_element_t* request = dendrix_node_get_element(env, node);
    if (request == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_XML_WRONG_NODE_TYPE, "the request is no element");
        return nullptr;
    }
    const char* uri = dendrix_element_get_namespace_uri(env, request);
    dendrix_namespace_t* ns = nullptr;
    if (uri != nullptr && *uri != '\0') {
        ns = dendrix_namespace_create(env, uri, dendrix_element_get_namespace_prefix(env, request));
        if (ns == nullptr) {
            return nullptr;
        }
    }
    std::string name = std::string(dendrix_element_get_localname(env, request)) + "Response";
    dendrix_node_t* response = nullptr;
    dendrix_element_t* element = dendrix_element_create(env, nullptr, name.c_str(), ns, &response);
    dendrix_namespace_free(env, ns);
    if (element == nullptr) {
        return nullptr;
    }
    const char* text = dendrix_element_get_text(env, request);
    if (text != nullptr && *text != '\0') {
        dendrix_element_set_text(env, element, text);
    }
    for (dendrix_node_t* child = dendrix_node_get_first_element_child(env, node); child != nullptr;
         child = dendrix_node_get_next_element_sibling(env, child)) {
        dendrix_node_t* copy = dendrix_node_clone(env, child);
        if (copy == nullptr || dendrix_node_add_child(env, response, copy) != OSTRAK_SUCCESS) {
            dendrix_node_free_tree(env, copy);
            dendrix_node_free_tree(env, response);
            return nullptr;
        }
    }
    return response;
}

ostrak_status_t echoInit(ostrak_svc_skeleton_t*, const ostrak_env_t*) {
    return OSTRAK_SUCCESS;
}

ostrak_status_t echoFree(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env) {
    // The table goes first because its address is read from the skeleton.
    OSTRAK_FREE(env, skeleton->ops);
    OSTRAK_FREE(env, skeleton);
    return OSTRAK_SUCCESS;
}

} // namespace

extern "C" {

int ostrak_get_instance(ostrak_svc_skeleton_t** skeleton, const ostrak_env_t* env) {
    auto* made =
        static_cast<ostrak_svc_skeleton_t*>(OSTRAK_MALLOC(env, sizeof(ostrak_svc_skeleton_t)));
    auto* ops = static_cast<ostrak_svc_skeleton_ops_t*>(
        OSTRAK_MALLOC(env, sizeof(ostrak_svc_skeleton_ops_t)));
    if (made == nullptr || ops == nullptr) {
        // One of the two allocations may have succeeded, so both pointers are released before
        // failing.
        OSTRAK_FREE(env, made);
        OSTRAK_FREE(env, ops);
        return OSTRAK_FAILURE;
    }
    *ops = ostrak_svc_skeleton_ops_t{&echoInit, &echoFree, nullptr, &echoInvoke, nullptr};
    made->ops = ops;
    made->func_array = nullptr;
    *skeleton = made;
    return OSTRAK_SUCCESS;
}

int ostrak_remove_instance(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env) {
    if (skeleton == nullptr) {
        return OSTRAK_FAILURE;
    }
    return skeleton->ops->free(skeleton, env);
}

} // extern "C"
