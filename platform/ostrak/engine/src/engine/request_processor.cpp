// Serves one HTTP request: a SOAP message dispatched to its service, or a WSDL file.
#include "request_processor.h"

#include "address.h"
#include "envelope.h"
#include "records.h"
#include "soap.h"
#include "wsdl_documents.h"

#include <dendrix/dendrix_element.h>
#include <dendrix/dendrix_node.h>
#include <dendrix/dendrix_parser.h>
#include <ostrak/ostrak_log.h>
#include <ostrak/ostrak_string.h>
#include <ostrak/ostrak_url.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

namespace ostrak {
namespace {

const char* const kWsdlNamespace = "http://schemas.xmlsoap.org/wsdl/";
const char* const kWsdlSoap11Namespace = "http://schemas.xmlsoap.org/wsdl/soap/";
const char* const kWsdlSoap12Namespace = "http://schemas.xmlsoap.org/wsdl/soap12/";

bool underServicesPath(const std::string& path) {
    // sizeof counts the terminating zero, hence the minus one. A path shorter than the prefix
    // compares unequal, so it is refused without a length check.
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

// The context is freed through the environment it was created with, so the deleter carries that
// pointer and the environment must outlive the context.
struct MsgCtxDeleter {
    const ostrak_env_t* env;
    void operator()(ostrak_msg_ctx_t* msg_ctx) const { ostrak_msg_ctx_free(env, msg_ctx); }
};

std::string errorText(const ostrak_env_t* env) {
    // Returning a string copies the message, so it stays usable after the environment's error is
    // cleared or replaced.
    return ostrak_error_get_message(ostrak_env_get_error(env));
}

bool isElementNamed(const ostrak_env_t* env, dendrix_node_t* node, const char* uri,
                    const char* name) {
    dendrix_element_t* element = dendrix_node_get_element(env, node);
    return element != nullptr &&
           ostrak_strcmp(dendrix_element_get_namespace_uri(env, element), uri) == 0 &&
           ostrak_strcmp(dendrix_element_get_localname(env, element), name) == 0;
}

// The document of the description at path ("" for the WSDL file itself) as it is served:
// every SOAP 1.1 and SOAP 1.2 port address of a WSDL file pointed at address, and every
// relative location of another document at the service's address of that document. False
// when the text is no document dendrix can read or write (or the WSDL file no WSDL).
bool servedDocument(const ostrak_env_t* env, const std::string& text,
                    const WsdlDocuments& documents, const std::string& path,
                    const std::string& address, std::string& out) {
    Tree root(dendrix_parser_parse_buffer(env, text.data(), text.size()), TreeDeleter{env});
    if (!root || (path.empty() && !isElementNamed(env, root.get(), kWsdlNamespace, "definitions"))) {
        return false;
    }
    auto elementChildren = [&](dendrix_node_t* parent, auto visit) {
        for (dendrix_node_t* child = dendrix_node_get_first_element_child(env, parent);
             child != nullptr; child = dendrix_node_get_next_element_sibling(env, child)) {
            visit(child);
        }
    };
    bool complete = documents.pointReferencesAtService(env, root.get(), path);
    elementChildren(root.get(), [&](dendrix_node_t* service) {
        if (!isElementNamed(env, service, kWsdlNamespace, "service")) {
            return;
        }
        elementChildren(service, [&](dendrix_node_t* port) {
            if (!isElementNamed(env, port, kWsdlNamespace, "port")) {
                return;
            }
            elementChildren(port, [&](dendrix_node_t* extension) {
                if (isElementNamed(env, extension, kWsdlSoap11Namespace, "address") ||
                    isElementNamed(env, extension, kWsdlSoap12Namespace, "address")) {
                    complete = complete && dendrix_element_add_attribute(
                                               env, dendrix_node_get_element(env, extension),
                                               "location", nullptr,
                                               address.c_str()) == OSTRAK_SUCCESS;
                }
            });
        });
    });
    EnvString written(complete ? dendrix_node_to_string(env, root.get()) : nullptr,
                      EnvStringDeleter{env});
    if (!written) {
        return false;
    }
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += written.get();
    out += "\n";
    return true;
}

// One SOAP request on its way through the server. Each step either lets the request go on
// or gives the reply that ends it (a fault, mostly).
class SoapExchange {
public:
    SoapExchange(const ostrak_env_t* env, ostrak_conf_t* conf,
                 const dendrix_parser_limits_t& xml_limits, const HttpRequest& request)
        : env_(env), conf_(conf), xml_limits_(xml_limits), request_(request),
          root_(nullptr, TreeDeleter{env}), msg_ctx_(nullptr, MsgCtxDeleter{env}) {}

    HttpResponse run() {
        std::optional<HttpResponse> refused = readTransport();
        refused = refused ? refused : readMessage();
        refused = refused ? refused : prepareContext();
        refused = refused ? refused : runHandlers();
        refused = refused ? refused : checkHeadersUnderstood();
        return refused ? *refused : invokeService();
    }

private:
    // The SOAP version and action from the HTTP headers, the names from the path.
    std::optional<HttpResponse> readTransport() {
        bool has_action = false;
        if (!parseSoapContentType(request_.content_type, version_, action_, has_action)) {
            return plainResponse(415, "Unsupported media type '" + request_.content_type +
                                          "': SOAP 1.1 is sent as text/xml, SOAP 1.2 as "
                                          "application/soap+xml");
        }
        if (version_ == SoapVersion::Soap11) {
            action_ = request_.soap_action;
            has_action = request_.has_soap_action;
        }
        has_action_ = has_action && !action_.empty();
        if (!serviceAndOperation(env_, request_.path.c_str(), service_name_, operation_name_)) {
            return fault(FaultCode::Sender, errorText(env_), 404);
        }
        return std::nullopt;
    }

    // The body parsed and read as an envelope of the content type's version with one element
    // in its Body.
    std::optional<HttpResponse> readMessage() {
        root_.reset(dendrix_parser_parse_buffer_with_limits(env_, request_.body.data(),
                                                            request_.body.size(), &xml_limits_));
        if (!root_) {
            int number = ostrak_error_get_number(ostrak_env_get_error(env_));
            std::string why =
                number == OSTRAK_ERROR_XML_DTD_NOT_ALLOWED
                    ? "A SOAP message must not carry a document type declaration"
                : number == OSTRAK_ERROR_XML_LIMIT_EXCEEDED
                    ? "The message is refused: " + errorText(env_)
                    : "The message is not well-formed XML: " + errorText(env_);
            return fault(FaultCode::Sender, why);
        }
        SoapFault problem;
        if (!readEnvelope(env_, root_.get(), envelope_, problem)) {
            return problem.code == FaultCode::VersionMismatch ? versionMismatch(problem.reason)
                                                              : fault(problem.code, problem.reason);
        }
        if (envelope_.version != version_) {
            // A SOAP 1.1 envelope is answered in SOAP 1.1, whatever its content type said.
            if (envelope_.version == SoapVersion::Soap11) {
                version_ = SoapVersion::Soap11;
            }
            return versionMismatch("The Envelope's namespace does not match the content type");
        }
        if (envelope_.first_body_element == nullptr) {
            return fault(FaultCode::Sender, "The SOAP Body is empty");
        }
        if (envelope_.second_body_element != nullptr) {
            return fault(FaultCode::Sender,
                         "The SOAP Body holds more than one element; a service takes one");
        }
        return std::nullopt;
    }

    std::optional<HttpResponse> prepareContext() {
        msg_ctx_.reset(ostrak_msg_ctx_create(env_, conf_));
        if (!msg_ctx_) {
            return fault(FaultCode::Receiver, "Out of memory");
        }
        ostrak_msg_ctx_t* ctx = msg_ctx_.get();
        std::string address = "http://" + safeHost(request_.host) + request_.path;
        ostrak_msg_ctx_set_to(env_, ctx, ostrak_endpoint_ref_create(env_, address.c_str()));
        ostrak_msg_ctx_set_server_side(env_, ctx, OSTRAK_TRUE);
        ostrak_msg_ctx_set_is_op_from_address(env_, ctx,
                                              operation_name_.empty() ? OSTRAK_FALSE : OSTRAK_TRUE);
        ostrak_msg_ctx_set_soap_version(env_, ctx, static_cast<int>(version_));
        if (has_action_) {
            ostrak_msg_ctx_set_soap_action(env_, ctx, action_.c_str());
        }
        ostrak_msg_ctx_set_soap_header(env_, ctx, envelope_.header);
        ostrak_msg_ctx_set_body_first_element(env_, ctx, envelope_.first_body_element);
        if (ostrak_svc_t* svc = ostrak_msg_ctx_find_svc(env_, ctx)) {
            ostrak_msg_ctx_set_svc(env_, ctx, svc);
            ostrak_msg_ctx_set_op(env_, ctx, ostrak_msg_ctx_find_op(env_, ctx, svc));
        }
        return std::nullopt;
    }

    // The engaged handlers in order; each may set the service and operation.
    std::optional<HttpResponse> runHandlers() {
        for (ostrak_handler_t* handler : conf_->handlers) {
            ostrak_env_clear_error(env_);
            if (handler->ops->invoke(handler, env_, msg_ctx_.get()) != OSTRAK_SUCCESS) {
                const char* name = handler->ops->get_name != nullptr
                                       ? handler->ops->get_name(handler, env_)
                                       : nullptr;
                std::string reason = "Handler " + orEmpty(name) + " failed: " + errorText(env_);
                OSTRAK_LOG_ERROR(env_, "%s", reason.c_str());
                return fault(FaultCode::Receiver, reason);
            }
        }
        return std::nullopt;
    }

    // Header blocks for this node marked mustUnderstand that no handler understood.
    std::optional<HttpResponse> checkHeadersUnderstood() {
        ostrak_msg_ctx_t* ctx = msg_ctx_.get();
        std::vector<dendrix_node_t*> blocks =
            blocksNotUnderstood(env_, envelope_.header, version_, [&](dendrix_node_t* block) {
                return ostrak_msg_ctx_is_header_understood(env_, ctx, block) != OSTRAK_FALSE;
            });
        if (blocks.empty()) {
            return std::nullopt;
        }
        std::string names, header;
        for (dendrix_node_t* block : blocks) {
            dendrix_element_t* element = dendrix_node_get_element(env_, block);
            std::string uri = orEmpty(dendrix_element_get_namespace_uri(env_, element));
            std::string local = orEmpty(dendrix_element_get_localname(env_, element));
            names += (names.empty() ? "" : ", ") + (uri.empty() ? local : "{" + uri + "}" + local);
            if (version_ == SoapVersion::Soap12) {
                header += notUnderstoodHeaderXml(uri, local);
            }
        }
        return fault(FaultCode::MustUnderstand,
                     (blocks.size() == 1 ? "Header block " + names + " is"
                                         : "Header blocks " + names + " are") +
                         " to be understood but not understood here",
                     0, "", header);
    }

    HttpResponse invokeService() {
        ostrak_msg_ctx_t* ctx = msg_ctx_.get();
        ostrak_svc_t* svc = ostrak_msg_ctx_get_svc(env_, ctx);
        if (svc == nullptr) {
            return fault(FaultCode::Sender, "Service " + service_name_ + " not found", 404);
        }
        ostrak_op_t* op = ostrak_msg_ctx_get_op(env_, ctx);
        if (op == nullptr) {
            return fault(FaultCode::Sender,
                         "The request names no operation of service " + svc->name);
        }
        if (!svc->load_error.empty()) {
            return fault(FaultCode::Receiver,
                         "Service " + svc->name + " is not available: " + svc->load_error);
        }
        ostrak_svc_skeleton_t* skeleton = svc->skeleton;
        if (skeleton == nullptr) {
            return fault(FaultCode::Receiver, "Service " + svc->name + " has no implementation");
        }
        ostrak_env_clear_error(env_);
        Tree response(skeleton->ops->invoke(skeleton, env_, envelope_.first_body_element, ctx),
                      TreeDeleter{env_});
        if (!response) {
            bool has_error =
                ostrak_error_get_number(ostrak_env_get_error(env_)) != OSTRAK_ERROR_NONE;
            std::string reason =
                "Service " + svc->name + " failed in operation " +
                orEmpty(ostrak_op_get_name(env_, op)) +
                (has_error ? ": " + errorText(env_) : ": it returned no response");
            return fault(FaultCode::Receiver, reason, 0, faultDetail(skeleton));
        }
        // The skeleton may hand back a node inside some tree: take it out so it is freed here.
        dendrix_node_detach(env_, response.get());
        EnvString text(dendrix_node_to_string(env_, response.get()), EnvStringDeleter{env_});
        if (!text) {
            return fault(FaultCode::Receiver, "The response of service " + svc->name +
                                                  " cannot be written: " + errorText(env_));
        }
        HttpResponse reply;
        reply.content_type = soapContentType(version_);
        reply.body = envelopeText(version_, text.get());
        return reply;
    }

    // The fault detail the skeleton's on_fault entry gives for the failed request, serialised.
    std::string faultDetail(ostrak_svc_skeleton_t* skeleton) {
        if (skeleton->ops->on_fault == nullptr) {
            return "";
        }
        Tree detail(skeleton->ops->on_fault(skeleton, env_, envelope_.first_body_element),
                    TreeDeleter{env_});
        if (!detail) {
            return "";
        }
        dendrix_node_detach(env_, detail.get());
        EnvString text(dendrix_node_to_string(env_, detail.get()), EnvStringDeleter{env_});
        return text ? text.get() : "";
    }

    HttpResponse versionMismatch(const std::string& reason) {
        return fault(FaultCode::VersionMismatch, reason, 0, "", upgradeHeaderXml());
    }

    // A fault in the version of the request (status 0: the one of the fault's code). Every
    // fault is logged at debug level with the path it answers.
    HttpResponse fault(FaultCode code, const std::string& reason, unsigned status = 0,
                       const std::string& detail_xml = "", const std::string& header_xml = "") {
        OSTRAK_LOG_DEBUG(env_, "fault for %s: %s", request_.path.c_str(), reason.c_str());
        HttpResponse reply;
        reply.status = status != 0 ? status : faultHttpStatus(version_, code);
        reply.content_type = soapContentType(version_);
        reply.body = faultEnvelopeText(version_, SoapFault{code, reason, detail_xml, header_xml});
        return reply;
    }

    const ostrak_env_t* env_;
    ostrak_conf_t* conf_;
    const dendrix_parser_limits_t& xml_limits_;
    const HttpRequest& request_;
    SoapVersion version_ = SoapVersion::Soap11;
    std::string action_;
    bool has_action_ = false;
    std::string service_name_, operation_name_;
    Tree root_;
    EnvelopeParts envelope_;
    std::unique_ptr<ostrak_msg_ctx_t, MsgCtxDeleter> msg_ctx_;
};

} // namespace

RequestProcessor::RequestProcessor(const ostrak_env_t* env, ostrak_conf_t* conf,
                                   const dendrix_parser_limits_t& xml_limits)
    : env_(env), conf_(conf), xml_limits_(xml_limits) {
    for (const auto& entry : conf->services) {
        ostrak_svc_t* svc = entry.second;
        if (svc->skeleton == nullptr || svc->library == nullptr) {
            continue;
        }
        if (auto describe = reinterpret_cast<ostrak_svc_get_wsdl_file_func_t>(
                svc->library->symbol(OSTRAK_SVC_GET_WSDL_FILE_SYMBOL))) {
            describers_.push_back({svc, describe});
        }
    }
}

HttpResponse RequestProcessor::process(const HttpRequest& request) const {
    if (!underServicesPath(request.path)) {
        return plainResponse(404, "Not found: services are served under " OSTRAK_SERVICES_PATH);
    }
    std::unique_ptr<ostrak_env_t, EnvDeleter> env(ostrak_env_create_child(env_));
    if (!env) {
        return plainResponse(503, "Out of memory");
    }
    if (request.method == "GET" || request.method == "HEAD") {
        return serveWsdl(env.get(), request);
    }
    return SoapExchange(env.get(), conf_, xml_limits_, request).run();
}

// The WSDL file that the service's library tells for the name, or empty.
std::string RequestProcessor::describedWsdlFile(const ostrak_env_t* env,
                                                const Describer& describer,
                                                const std::string& name) const {
    char* path =
        describer.wsdlFile(describer.svc->skeleton, env, conf_, describer.svc, name.c_str());
    std::string file = path != nullptr ? path : "";
    OSTRAK_FREE(env, path);
    return file;
}

HttpResponse RequestProcessor::serveWsdl(const ostrak_env_t* env,
                                         const HttpRequest& request) const {
    std::string service, operation;
    if (!serviceAndOperation(env, request.path.c_str(), service, operation) ||
        !operation.empty()) {
        return plainResponse(404, "Not found");
    }
    // The descriptor's file, else what the service's library tells; a name without a
    // service of its own is described by the first service whose library knows it.
    std::string path;
    const ostrak_svc_t* svc = ostrak_conf_get_svc(env, conf_, service.c_str());
    if (svc != nullptr) {
        const auto own = std::find_if(describers_.begin(), describers_.end(),
                                      [svc](const Describer& each) { return each.svc == svc; });
        if (const char* named = ostrak_svc_get_wsdl_path(env, svc)) {
            path = named;
        } else if (own != describers_.end()) {
            path = describedWsdlFile(env, *own, service);
        }
    } else {
        for (const Describer& describer : describers_) {
            path = describedWsdlFile(env, describer, service);
            if (!path.empty()) {
                break;
            }
        }
        if (path.empty()) {
            return plainResponse(404, describers_.empty()
                                          ? "Service " + service + " not found"
                                          : "No WSDL description of service " + service + " found");
        }
    }
    if (path.empty()) {
        return plainResponse(404, "Service " + service + " has no WSDL description");
    }
    // A document the WSDL file names is asked for by its path from the WSDL file's directory,
    // and served only when the description reaches it.
    const WsdlDocuments documents(path, service);
    const std::string document = request.xsd_document ? *request.xsd_document : "";
    if (request.xsd_document && !documents.isPart(env, document)) {
        return plainResponse(404, "The WSDL description of " + service + " has no document " +
                                      document);
    }
    const std::string file = documents.fileOf(document);
    std::string text, why;
    if (!readDocumentFile(file, text, why)) {
        OSTRAK_LOG_ERROR(env, "cannot read the WSDL description file %s of service %s: %s",
                         file.c_str(), service.c_str(), why.c_str());
        return plainResponse(500, "The WSDL description of " + service + " cannot be read");
    }
    HttpResponse reply;
    reply.content_type = "text/xml; charset=utf-8";
    // The ports are reached where this request reached the server.
    const std::string address =
        "http://" + safeHost(request.host) + OSTRAK_SERVICES_PATH + service;
    if (!servedDocument(env, text, documents, document, address, reply.body)) {
        OSTRAK_LOG_WARNING(env, "the WSDL description file %s of service %s is served as it is: %s",
                           file.c_str(), service.c_str(), errorText(env).c_str());
        reply.body = text;
    }
    return reply;
}

} // namespace ostrak
