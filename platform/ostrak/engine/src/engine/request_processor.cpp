// Serves one HTTP request: a SOAP message dispatched to its service, or a WSDL file.
#include "request_processor.h"

#include "address.h"
#include "envelope.h"
#include "records.h"
#include "soap.h"

#include <dendrix/dendrix_element.h>
#include <dendrix/dendrix_node.h>
#include <dendrix/dendrix_parser.h>
#include <ostrak/ostrak_log.h>
#include <ostrak/ostrak_url.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ostrak {
namespace {

HttpResponse faultReply(SoapVersion version, FaultCode code, const std::string& reason,
                        unsigned status = 500, const std::string& detail_xml = "") {
    HttpResponse reply;
    reply.status = status;
    reply.content_type = soapContentType(version);
    reply.body = faultEnvelopeText(version, SoapFault{code, reason, detail_xml});
    return reply;
}

// The fault detail a skeleton's on_fault entry gives for a failed request, serialised.
std::string faultDetail(const ostrak_env_t* env, ostrak_svc_skeleton_t* skeleton,
                        dendrix_node_t* request) {
    if (skeleton->ops->on_fault == nullptr) {
        return "";
    }
    Tree detail(skeleton->ops->on_fault(skeleton, env, request), TreeDeleter{env});
    if (!detail) {
        return "";
    }
    dendrix_node_detach(env, detail.get());
    EnvString text(dendrix_node_to_string(env, detail.get()), EnvStringDeleter{env});
    return text ? text.get() : "";
}

bool underServicesPath(const std::string& path) {
    return path.compare(0, sizeof OSTRAK_SERVICES_PATH - 1, OSTRAK_SERVICES_PATH) == 0;
}

// The Host header when it is a plain host name or address with an optional port; anything
// else (which could smuggle a path into the target address) gives "localhost".
std::string safeHost(const std::string& host) {
    if (host.empty() || host.size() > 255) {
        return "localhost";
    }
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::strchr(".-_:[]", c) == nullptr) {
            return "localhost";
        }
    }
    return host;
}

struct EnvDeleter {
    void operator()(ostrak_env_t* env) const { ostrak_env_free(env); }
};

struct MsgCtxDeleter {
    const ostrak_env_t* env;
    void operator()(ostrak_msg_ctx_t* msg_ctx) const { ostrak_msg_ctx_free(env, msg_ctx); }
};

std::string errorText(const ostrak_env_t* env) {
    return ostrak_error_get_message(ostrak_env_get_error(env));
}

} // namespace

HttpResponse RequestProcessor::process(const HttpRequest& request) const {
    if (!underServicesPath(request.path)) {
        return plainResponse(404, "Not found: services are served under " OSTRAK_SERVICES_PATH);
    }
    if (request.method == "GET") {
        return serveWsdl(request);
    }
    std::unique_ptr<ostrak_env_t, EnvDeleter> env(ostrak_env_create_child(env_));
    if (!env) {
        return plainResponse(503, "Out of memory");
    }
    return serveSoap(env.get(), request);
}

HttpResponse RequestProcessor::serveWsdl(const HttpRequest& request) const {
    std::unique_ptr<ostrak_env_t, EnvDeleter> env(ostrak_env_create_child(env_));
    std::string service, operation;
    if (!env || !serviceAndOperation(env.get(), request.path.c_str(), service, operation) ||
        !operation.empty()) {
        return plainResponse(404, "Not found");
    }
    ostrak_svc_t* svc = ostrak_conf_get_svc(env.get(), conf_, service.c_str());
    const char* path = ostrak_svc_get_wsdl_path(env.get(), svc);
    if (path == nullptr) {
        return plainResponse(404, "Service " + service + " has no WSDL description");
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        OSTRAK_LOG_ERROR(env.get(), "cannot read the WSDL file %s of service %s", path,
                         service.c_str());
        return plainResponse(500, "The WSDL description of " + service + " cannot be read");
    }
    HttpResponse reply;
    reply.content_type = "text/xml; charset=utf-8";
    reply.body = text.str();
    return reply;
}

HttpResponse RequestProcessor::serveSoap(const ostrak_env_t* env,
                                         const HttpRequest& request) const {
    SoapVersion version;
    std::string action;
    bool has_action = false;
    if (!parseSoapContentType(request.content_type, version, action, has_action)) {
        return plainResponse(415, "Unsupported media type '" + request.content_type +
                                      "': SOAP 1.1 is sent as text/xml, SOAP 1.2 as "
                                      "application/soap+xml");
    }
    if (version == SoapVersion::Soap11) {
        action = request.soap_action;
        has_action = request.has_soap_action;
    }
    // Every fault is logged at debug level with the path it answers.
    auto fault = [&](FaultCode code, const std::string& reason, unsigned status = 500,
                     const std::string& detail_xml = "") {
        OSTRAK_LOG_DEBUG(env, "fault for %s: %s", request.path.c_str(), reason.c_str());
        return faultReply(version, code, reason, status, detail_xml);
    };
    std::string service_name, operation_name;
    if (!serviceAndOperation(env, request.path.c_str(), service_name, operation_name)) {
        return fault(FaultCode::Sender, errorText(env), 404);
    }

    Tree root(dendrix_parser_parse_buffer_with_limits(env, request.body.data(),
                                                      request.body.size(), &xml_limits_),
              TreeDeleter{env});
    if (!root) {
        int number = ostrak_error_get_number(ostrak_env_get_error(env));
        std::string why =
            number == OSTRAK_ERROR_XML_DTD_NOT_ALLOWED
                ? "A SOAP message must not carry a document type declaration"
            : number == OSTRAK_ERROR_XML_LIMIT_EXCEEDED
                ? "The message is refused: " + errorText(env)
                : "The message is not well-formed XML: " + errorText(env);
        return fault(FaultCode::Sender, why);
    }
    EnvelopeParts envelope;
    SoapFault problem;
    if (!readEnvelope(env, root.get(), envelope, problem)) {
        return fault(problem.code, problem.reason);
    }
    if (envelope.version != version) {
        return fault(FaultCode::VersionMismatch,
                     "The Envelope's namespace does not match the content type");
    }
    if (envelope.first_body_element == nullptr) {
        return fault(FaultCode::Sender, "The SOAP Body is empty");
    }

    std::unique_ptr<ostrak_msg_ctx_t, MsgCtxDeleter> msg_ctx(ostrak_msg_ctx_create(env, conf_),
                                                             MsgCtxDeleter{env});
    if (!msg_ctx) {
        return fault(FaultCode::Receiver, "Out of memory");
    }
    ostrak_msg_ctx_t* ctx = msg_ctx.get();
    std::string address = "http://" + safeHost(request.host) + request.path;
    ostrak_msg_ctx_set_to(env, ctx, ostrak_endpoint_ref_create(env, address.c_str()));
    ostrak_msg_ctx_set_server_side(env, ctx, OSTRAK_TRUE);
    ostrak_msg_ctx_set_is_op_from_address(env, ctx,
                                          operation_name.empty() ? OSTRAK_FALSE : OSTRAK_TRUE);
    ostrak_msg_ctx_set_soap_version(env, ctx, static_cast<int>(version));
    if (has_action && !action.empty()) {
        ostrak_msg_ctx_set_soap_action(env, ctx, action.c_str());
    }
    ostrak_msg_ctx_set_body_first_element(env, ctx, envelope.first_body_element);

    if (ostrak_svc_t* svc = ostrak_msg_ctx_find_svc(env, ctx)) {
        ostrak_msg_ctx_set_svc(env, ctx, svc);
        ostrak_msg_ctx_set_op(env, ctx, ostrak_msg_ctx_find_op(env, ctx, svc));
    }
    for (ostrak_handler_t* handler : conf_->handlers) {
        ostrak_env_clear_error(env);
        if (handler->ops->invoke(handler, env, ctx) != OSTRAK_SUCCESS) {
            const char* name =
                handler->ops->get_name != nullptr ? handler->ops->get_name(handler, env) : nullptr;
            std::string reason = "Handler " + orEmpty(name) + " failed: " + errorText(env);
            OSTRAK_LOG_ERROR(env, "%s", reason.c_str());
            return fault(FaultCode::Receiver, reason);
        }
    }
    ostrak_svc_t* svc = ostrak_msg_ctx_get_svc(env, ctx);
    if (svc == nullptr) {
        return fault(FaultCode::Sender, "Service " + service_name + " not found", 404);
    }
    ostrak_op_t* op = ostrak_msg_ctx_get_op(env, ctx);
    if (op == nullptr) {
        return fault(FaultCode::Sender, "The request names no operation of service " + svc->name);
    }
    if (!svc->load_error.empty()) {
        return fault(FaultCode::Receiver,
                     "Service " + svc->name + " is not available: " + svc->load_error);
    }
    ostrak_svc_skeleton_t* skeleton = svc->skeleton;
    if (skeleton == nullptr) {
        return fault(FaultCode::Receiver, "Service " + svc->name + " has no implementation");
    }
    ostrak_env_clear_error(env);
    Tree response(skeleton->ops->invoke(skeleton, env, envelope.first_body_element, ctx),
                  TreeDeleter{env});
    if (!response) {
        bool has_error = ostrak_error_get_number(ostrak_env_get_error(env)) != OSTRAK_ERROR_NONE;
        std::string reason = "Service " + svc->name + " failed in operation " +
                             orEmpty(ostrak_op_get_name(env, op)) +
                             (has_error ? ": " + errorText(env) : ": it returned no response");
        return fault(FaultCode::Receiver, reason, 500,
                     faultDetail(env, skeleton, envelope.first_body_element));
    }
    // The skeleton may hand back a node inside some tree: take it out so it is freed here.
    dendrix_node_detach(env, response.get());
    EnvString text(dendrix_node_to_string(env, response.get()), EnvStringDeleter{env});
    if (!text) {
        return fault(FaultCode::Receiver, "The response of service " + svc->name +
                                              " cannot be written: " + errorText(env));
    }
    HttpResponse reply;
    reply.content_type = soapContentType(version);
    reply.body = envelopeText(version, text.get());
    return reply;
}

} // namespace ostrak
