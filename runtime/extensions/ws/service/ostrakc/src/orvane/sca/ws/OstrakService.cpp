// OstrakService: the SOAP engine's service library for composite services. The engine loads
// it for each engine service whose parameters name a system root (OrvaneSystemRoot) and a
// composite service (OrvaneService, "component/service"); every request starts the runtime
// if needed and calls the composite service through its WSServiceProxy.
#include "orvane/sca/ws/OstrakService.h"

#include "orvane/sca/core/OrvaneRuntime.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeService.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/WSDLDefinition.h"
#include "orvane/sca/model/WSDLInterface.h"
#include "orvane/sca/model/WSDLOperation.h"
#include "orvane/sca/util/Utils.h"
#include "orvane/sca/ws/OstrakUtils.h"
#include "orvane/sca/ws/WSReferenceBinding.h"
#include "orvane/sca/ws/WSServiceProxy.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo_dendrix/DendrixHelper.h"

#include <dendrix/dendrix.h>
#include <ostrak/ostrak_engine.h>
#include <ostrak/ostrak_string.h>
#include <ostrak/ostrak_util.h>

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>

using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;
using commonj::sdo::PropertyList;
using commonj::sdo::SDORuntimeException;
using commonj::sdo_dendrix::DendrixHelper;
using orvane::sca::OrvaneRuntime;
using orvane::sca::OrvaneRuntimeException;
using orvane::sca::SCARuntime;
using orvane::sca::SystemConfigurationException;
using orvane::sca::Utils;
using orvane::sca::model::Composite;
using orvane::sca::model::CompositeService;
using orvane::sca::model::WSDLDefinition;
using orvane::sca::model::WSDLInterface;
using orvane::sca::model::WSDLOperation;
using orvane::sca::ws::OstrakUtils;
using orvane::sca::ws::WSReferenceBinding;
using orvane::sca::ws::WSServiceProxy;

namespace {

// The process-wide state, shared by every engine service and request. Requests hold the lock
// shared while they use the runtime; starting, restarting and looking a composite service up
// take it alone, so a restart waits for the requests in flight.
struct LibraryState {
    LibraryState() = default;
    LibraryState(const LibraryState&) = delete;
    LibraryState& operator=(const LibraryState&) = delete;
    // When the engine unloads the library (or the process ends), no request is left.
    ~LibraryState() { delete runtime; }

    std::shared_mutex lock;
    // The root of the running runtime.
    std::string systemRoot;
    // Made by the first request; stays up until the library is unloaded.
    OrvaneRuntime* runtime = nullptr;
    // The composite services found in the running runtime's model, by "component/service"
    // (model objects, not owned); emptied by a restart.
    std::map<std::string, CompositeService*> compositeServices;
    // The composite services that could not be brought up since the last restart.
    std::set<std::string> failedServices;
    // Set when the engine has read its repository again: the next start restarts the runtime.
    bool restartPending = false;
    // What the last health query found for each composite service, answered while a start,
    // restart or lookup holds the lock (those take milliseconds; requests wait for them).
    std::mutex lastStatesLock;
    std::map<std::string, int> lastStates;
};

LibraryState& state() {
    static LibraryState libraryState;
    return libraryState;
}

std::string serviceKey(const std::string& componentName, const std::string& serviceName) {
    return componentName + "/" + serviceName;
}

// The composite service already found for the key, or null; the caller holds the lock.
CompositeService* foundCompositeService(const std::string& systemRoot, const std::string& key) {
    LibraryState& library = state();
    if (library.runtime == nullptr || library.systemRoot != systemRoot) {
        return nullptr;
    }
    auto found = library.compositeServices.find(key);
    return found != library.compositeServices.end() ? found->second : nullptr;
}

// The composite service a request may use as it is, or null when the runtime must first be
// started or restarted (after a reload of the engine's repository); the caller holds the lock.
CompositeService* knownCompositeService(const std::string& systemRoot, const std::string& key) {
    return state().restartPending ? nullptr : foundCompositeService(systemRoot, key);
}

// Starts or restarts the runtime and looks the composite service up; the caller holds the
// lock alone. Runtime-family errors are logged and leave what was stored.
void initializeRuntimeLocked(const ostrak_env_t* env, const std::string& systemRoot,
                             const std::string& componentName, const std::string& serviceName) {
    OSTRAK_LOG_INFO(env, "OstrakService init, root: %s, component: %s, service: %s\n",
                    systemRoot.c_str(), componentName.c_str(), serviceName.c_str());
    LibraryState& library = state();
    const bool changed = library.systemRoot != systemRoot;
    if (changed || library.restartPending) {
        library.systemRoot = systemRoot;
        library.compositeServices.clear();
        library.failedServices.clear();
    }
    const std::string key = serviceKey(componentName, serviceName);
    try {
        if (library.runtime == nullptr) {
            OSTRAK_LOG_INFO(env, "Creating new Orvane runtime\n");
            // Components are looked up by name below, so the runtime's default component
            // stays the one its environment names.
            library.runtime = new OrvaneRuntime("", library.systemRoot, "");
            library.runtime->start();
        } else if (changed || library.restartPending) {
            OSTRAK_LOG_INFO(env, "Restarting Orvane runtime\n");
            library.restartPending = false;
            library.runtime->stop();
            library.runtime->setSystemRoot(library.systemRoot);
            library.runtime->start();
        }
        library.restartPending = false;
        if (library.compositeServices.count(key) != 0) {
            return;
        }
        SCARuntime* runtime = SCARuntime::getInstance();
        orvane::sca::model::Component* component =
            componentName.empty() ? runtime->getDefaultComponent()
                                  : runtime->getSystem()->findComponent(componentName);
        if (component == nullptr) {
            OSTRAK_LOG_ERROR(env, "Component %s not found in the system root %s\n",
                             componentName.c_str(), library.systemRoot.c_str());
            return;
        }
        auto* composite = dynamic_cast<Composite*>(component->getType());
        if (composite == nullptr) {
            OSTRAK_LOG_ERROR(env, "Component %s is not implemented by a composite\n",
                             component->getName().c_str());
            return;
        }
        auto* compositeService =
            dynamic_cast<CompositeService*>(composite->findComponent(serviceName));
        if (compositeService != nullptr) {
            library.compositeServices[key] = compositeService;
        }
    } catch (const OrvaneRuntimeException& e) {
        OSTRAK_LOG_ERROR(env, "%s has been caught: %s\n", e.getEClassName(), e.getMessageText());
    } catch (const SDORuntimeException& e) {
        OSTRAK_LOG_ERROR(env, "%s has been caught: %s\n", e.getEClassName(), e.getMessageText());
    } catch (const std::exception& e) {
        OSTRAK_LOG_ERROR(env, "%s has been caught: %s\n", "std::exception", e.what());
    } catch (...) {
        OSTRAK_LOG_ERROR(env, "%s has been caught: %s\n", "An unknown exception",
                         "not an exception class");
    }
}

// Brings the composite service up (see above); the caller holds the lock alone. A failure is
// noted for the health query when `noteFailure` is set: for the composite services that engine
// services name, not for every name a request may carry.
CompositeService* bringUpLocked(const ostrak_env_t* env, const std::string& systemRoot,
                                const std::string& componentName, const std::string& serviceName,
                                bool noteFailure) {
    initializeRuntimeLocked(env, systemRoot, componentName, serviceName);
    const std::string key = serviceKey(componentName, serviceName);
    CompositeService* compositeService = knownCompositeService(systemRoot, key);
    if (compositeService != nullptr) {
        state().failedServices.erase(key);
    } else if (noteFailure) {
        state().failedServices.insert(key);
    }
    return compositeService;
}

// use(compositeService) under the library's lock, the composite service null when it cannot
// be brought up: shared when the running runtime knows it; else, for a first request of it (or
// of another root), alone after starting or restarting the runtime, so that nothing can change
// the model under use.
template <class Use>
auto withCompositeService(const ostrak_env_t* env, const std::string& systemRoot,
                          const std::string& componentName, const std::string& serviceName,
                          bool noteFailure, Use use) {
    LibraryState& library = state();
    {
        std::shared_lock<std::shared_mutex> shared(library.lock);
        if (CompositeService* known =
                knownCompositeService(systemRoot, serviceKey(componentName, serviceName))) {
            return use(known);
        }
    }
    std::unique_lock<std::shared_mutex> exclusive(library.lock);
    return use(bringUpLocked(env, systemRoot, componentName, serviceName, noteFailure));
}

// Null after logging the error: what every failed request returns. Remote callers get a
// generic reason; the detail stays in the log.
dendrix_node_t* failed(const ostrak_env_t* env, const char* message) {
    OSTRAK_LOG_ERROR(env, "%s", message);
    ostrak_env_set_error(env, OSTRAK_ERROR_SERVICE_INVOKE_FAILED,
                         "The composite service could not answer the request");
    return nullptr;
}

struct HelperRelease {
    void operator()(DendrixHelper* helper) const { DendrixHelper::releaseHelper(helper); }
};

struct UrlParts {
    std::string service;
    std::string operation;
    bool found = false;
};

// The service and operation parts of the request's target address.
UrlParts parseTargetAddress(const ostrak_env_t* env, ostrak_msg_ctx_t* msgCtx) {
    UrlParts parts;
    ostrak_endpoint_ref_t* to = ostrak_msg_ctx_get_to(env, msgCtx);
    const char* address = to != nullptr ? ostrak_endpoint_ref_get_address(env, to) : nullptr;
    if (address == nullptr) {
        return parts;
    }
    char** names = ostrak_parse_request_url_for_svc_and_op(env, address);
    if (names == nullptr) {
        return parts;
    }
    parts.found = true;
    if (names[0] != nullptr) {
        parts.service = names[0];
        OSTRAK_FREE(env, names[0]);
    }
    if (names[1] != nullptr) {
        parts.operation = names[1];
        OSTRAK_FREE(env, names[1]);
    }
    OSTRAK_FREE(env, names);
    return parts;
}

// The XML text of the request's Body or of the response, at debug level only: the messages
// may carry what their senders would not want in a log kept at the default level.
void logNode(const ostrak_env_t* env, bool request, dendrix_node_t* node) {
    if (ostrak_log_get_level(ostrak_env_get_log(env)) < OSTRAK_LOG_LEVEL_DEBUG) {
        return;
    }
    if (char* text = dendrix_node_to_string(env, node)) {
        if (request) {
            OSTRAK_LOG_DEBUG(env, "OstrakService invoke has request OM: %s\n", text);
        } else {
            OSTRAK_LOG_DEBUG(env, "OstrakService invoke has response OM : %s\n", text);
        }
        OSTRAK_FREE(env, text);
    }
}

// A document/literal wrapped request carries the operation's input element; an element of
// another name (a body for another operation than the address names) is refused rather than
// read as the parameters of this operation. The namespace is not compared: callers without
// the WSDL (a composite reference by address alone) send the element in a namespace of their
// own, and the body's conversion checks the content.
bool isInputElement(const ostrak_env_t* env, dendrix_node_t* node,
                    const WSDLOperation& operation) {
    const char* localName =
        dendrix_element_get_localname(env, dendrix_node_get_element(env, node));
    const std::string name = localName != nullptr ? localName : "";
    if (name == operation.getInputTypeName()) {
        return true;
    }
    OSTRAK_LOG_ERROR(env,
                     "OstrakService_invoke: the request element %s is not the input element %s "
                     "of operation %s",
                     name.c_str(), operation.getInputTypeName().c_str(),
                     operation.getOperationName().c_str());
    return false;
}

// The WSDL definition of the namespace in the composite, or null after the two error lines.
WSDLDefinition* findDefinition(const ostrak_env_t* env, Composite* composite,
                               const std::string& wsdlNamespace) {
    WSDLDefinition* definition = composite->findWSDLDefinition(wsdlNamespace);
    if (definition == nullptr) {
        OSTRAK_LOG_ERROR(env, "WSDL description %s not found\n", wsdlNamespace.c_str());
        OSTRAK_LOG_ERROR(env, "SystemConfigurationException has been caught: %s\n",
                         ("WSDL not found for " + wsdlNamespace).c_str());
    }
    return definition;
}

// The WSDL interface of the composite service's reference, or null.
WSDLInterface* wsdlInterfaceOf(CompositeService* compositeService) {
    orvane::sca::model::Interface* interface =
        compositeService->getReference()->getType()->getInterface();
    return interface != nullptr && interface->getInterfaceType() == WSDLInterface::typeQName
               ? static_cast<WSDLInterface*>(interface)
               : nullptr;
}

// Works out the WSDL operation of the request; false after logging when it cannot.
bool findWSDLOperation(const ostrak_env_t* env, CompositeService* compositeService,
                       WSReferenceBinding* binding, const std::string& operationName,
                       WSDLOperation& operation) {
    Composite* composite = compositeService->getComposite();
    try {
        std::string wsdlNamespace = binding->getWSDLNamespaceURL();
        if (!wsdlNamespace.empty()) {
            WSDLDefinition* definition = findDefinition(env, composite, wsdlNamespace);
            if (definition == nullptr) {
                return false;
            }
            operation = definition->findOperation(binding->getServiceName(),
                                                  binding->getPortName(), operationName);
            return true;
        }
        if (WSDLInterface* wsdlInterface = wsdlInterfaceOf(compositeService)) {
            wsdlNamespace = wsdlInterface->getNamespaceURI();
            if (!wsdlNamespace.empty()) {
                WSDLDefinition* definition = findDefinition(env, composite, wsdlNamespace);
                if (definition == nullptr) {
                    return false;
                }
                operation = definition->findOperation(wsdlInterface->getName(), operationName);
                return true;
            }
        }
    } catch (const SystemConfigurationException& e) {
        OSTRAK_LOG_ERROR(env, "SystemConfigurationException has been caught: %s\n",
                         e.getMessageText());
        return false;
    }
    const std::string& wsdlNamespace = compositeService->getName();
    operation = WSDLOperation();
    operation.setOperationName(operationName);
    operation.setSoapAction(wsdlNamespace + "#" + operationName);
    operation.setEndpoint("");
    operation.setDocumentStyle(true);
    operation.setWrappedStyle(true);
    operation.setEncoded(false);
    operation.setSoapVersion(WSDLOperation::SOAP11);
    operation.setInputType(wsdlNamespace + "#" + operationName);
    operation.setOutputType(wsdlNamespace + "#" + operationName + "Response");
    return true;
}

// The request wrapper of the SOAP Body, or null after logging.
DataObjectPtr readRequest(const ostrak_env_t* env, DendrixHelper* helper, dendrix_node_t* body,
                          const DataFactoryPtr& factory) {
    DataObjectPtr bodyObject;
    try {
        bodyObject = helper->toSdo(body, factory);
    } catch (const SDORuntimeException& e) {
        OSTRAK_LOG_ERROR(env, "OstrakService_invoke: SDORuntimeException thrown: %s",
                         e.getMessageText());
    }
    if (!bodyObject) {
        failed(env, "OstrakService_invoke: Could not convert received Dendrix node to SDO");
        return DataObjectPtr();
    }
    // Content the request's types do not allow would be dropped: refuse the request instead
    // of calling the component with part of it.
    if (helper->getErrorCount() > 0) {
        for (unsigned int i = 0; i < helper->getErrorCount(); ++i) {
            OSTRAK_LOG_ERROR(env, "OstrakService_invoke: the request does not match its types: %s",
                             helper->getErrorMessage(i));
        }
        failed(env, "OstrakService_invoke: Could not convert received Dendrix node to SDO");
        return DataObjectPtr();
    }
    const PropertyList properties = bodyObject->getInstanceProperties();
    DataObjectPtr request;
    if (properties.size() > 0) {
        const commonj::sdo::Property& first = properties[0];
        if (first.isMany()) {
            commonj::sdo::DataObjectList& list = bodyObject->getList(first);
            if (list.size() > 0) {
                request = list.getDataObject(0);
            }
        } else {
            request = bodyObject->getDataObject(first);
        }
    }
    if (!request) {
        failed(env, "OstrakService_invoke: Could not convert body part to SDO");
    }
    return request;
}

// Steps after the composite service is known; the caller holds the library's lock.
dendrix_node_t* invokeCompositeService(const ostrak_env_t* env, dendrix_node_t* node,
                                       CompositeService* compositeService,
                                       const std::string& operationName) {
    DataFactoryPtr factory = compositeService->getComposite()->getDataFactory();
    if (!factory) {
        return failed(env, "OstrakService_invoke: CompositeService has no SCA implementation");
    }
    auto* binding = dynamic_cast<WSReferenceBinding*>(compositeService->getReference()->getBinding());
    if (binding == nullptr) {
        return failed(env, "OstrakService_invoke: Failure whilst invoking CompositeService");
    }
    WSDLOperation wsdlOperation;
    if (!findWSDLOperation(env, compositeService, binding, operationName, wsdlOperation) ||
        !isInputElement(env, node, wsdlOperation)) {
        ostrak_env_set_error(env, OSTRAK_ERROR_SERVICE_INVOKE_FAILED,
                             "The composite service could not answer the request");
        return nullptr;
    }

    dendrix_node_t* body = dendrix_node_get_parent(env, node);
    if (body == nullptr) {
        return failed(env, "OstrakService_invoke: invalid OM parameters in request");
    }
    logNode(env, true, body);

    std::unique_ptr<DendrixHelper, HelperRelease> helper(DendrixHelper::getHelper());
    if (!helper) {
        return failed(env, "OstrakService_invoke: Could not convert received Dendrix node to SDO");
    }
    DataObjectPtr request = readRequest(env, helper.get(), body, factory);
    if (!request) {
        return nullptr;
    }

    auto* proxy = dynamic_cast<WSServiceProxy*>(binding->getServiceProxy());
    DataObjectPtr response = proxy != nullptr ? proxy->invoke(wsdlOperation, request) : nullptr;
    if (!response) {
        return failed(env, "OstrakService_invoke: Failure whilst invoking CompositeService");
    }
    dendrix_node_t* responseNode =
        helper->toDendrixNode(response, wsdlOperation.getOutputTypeUri().c_str(),
                              wsdlOperation.getOutputTypeName().c_str());
    // A result written other than it is (text with characters XML cannot carry) is not sent.
    if (responseNode != nullptr && helper->getErrorCount() > 0) {
        dendrix_node_free_tree(env, responseNode);
        responseNode = nullptr;
    }
    if (responseNode == nullptr) {
        for (unsigned int i = 0; i < helper->getErrorCount(); ++i) {
            OSTRAK_LOG_ERROR(env, "OstrakService_invoke: %s", helper->getErrorMessage(i));
        }
        return failed(env, "OstrakService_invoke: Could not convert the response SDO to Dendrix");
    }
    logNode(env, false, responseNode);
    return responseNode;
}

// A relative system root is taken from the engine's repository, so that a repository and the
// applications beside it can move together.
std::string resolveSystemRoot(const ostrak_env_t* env, const ostrak_conf_t* conf,
                              const char* parameter) {
    std::string root = parameter != nullptr ? parameter : "";
    if (root.empty() || root[0] == '/') {
        return root;
    }
    const char* repository = ostrak_conf_get_repository(env, conf);
    return repository != nullptr ? std::string(repository) + "/" + root : root;
}

// The file of the WSDL that describes the composite service: the one its binding names, else
// the one of its WSDL interface, else the one of the namespace of its own name. Empty when
// the composite has none or it comes from no file.
std::string describingWsdlFile(CompositeService* compositeService) {
    std::string wsdlNamespace;
    if (auto* binding =
            dynamic_cast<WSReferenceBinding*>(compositeService->getReference()->getBinding())) {
        wsdlNamespace = binding->getWSDLNamespaceURL();
    }
    WSDLInterface* wsdlInterface = wsdlInterfaceOf(compositeService);
    if (wsdlNamespace.empty() && wsdlInterface != nullptr) {
        wsdlNamespace = wsdlInterface->getNamespaceURI();
    }
    if (wsdlNamespace.empty()) {
        wsdlNamespace = compositeService->getName();
    }
    WSDLDefinition* definition =
        compositeService->getComposite()->findWSDLDefinition(wsdlNamespace);
    return definition != nullptr ? definition->getFileName() : "";
}

dendrix_node_t* serve(const ostrak_env_t* env, dendrix_node_t* node, ostrak_msg_ctx_t* msgCtx) {
    dendrix_element_t* element = nullptr;
    if (node != nullptr && dendrix_node_get_node_type(env, node) == DENDRIX_NODE_ELEMENT) {
        element = dendrix_node_get_element(env, node);
    }
    if (element == nullptr || msgCtx == nullptr) {
        return failed(env, "OstrakService_invoke: invalid OM parameters in request");
    }

    std::string operationName;
    if (ostrak_msg_ctx_get_is_op_from_address(env, msgCtx)) {
        operationName = parseTargetAddress(env, msgCtx).operation;
    } else if (const char* localName = dendrix_element_get_localname(env, element)) {
        operationName = localName;
    }
    if (operationName.empty()) {
        return failed(env, "OstrakService_invoke: invalid OM parameters in request");
    }

    const std::string systemRoot = resolveSystemRoot(
        env, ostrak_msg_ctx_get_conf(env, msgCtx),
        OstrakUtils::getOstrakServiceParameterValue(env, msgCtx, "OrvaneSystemRoot"));
    std::string componentName;
    std::string serviceName;
    const char* compositeServiceName =
        OstrakUtils::getOstrakServiceParameterValue(env, msgCtx, "OrvaneService");
    if (compositeServiceName != nullptr) {
        OSTRAK_LOG_INFO(env,
                        "OstrakService invoke called with system root: %s, service name: %s, "
                        "operation name: %s",
                        systemRoot.c_str(), compositeServiceName, operationName.c_str());
        Utils::rTokeniseString("/", compositeServiceName, componentName, serviceName);
    } else {
        serviceName = parseTargetAddress(env, msgCtx).service;
        if (serviceName.empty()) {
            return failed(env, "OstrakService_invoke: invalid OM parameters in request");
        }
        OSTRAK_LOG_INFO(env,
                        "OstrakService invoke called with system root: %s, service name: %s, "
                        "operation name: %s",
                        systemRoot.c_str(), serviceName.c_str(), operationName.c_str());
    }

    return withCompositeService(
        env, systemRoot, componentName, serviceName, compositeServiceName != nullptr,
        [&](CompositeService* compositeService) -> dendrix_node_t* {
            if (compositeService == nullptr) {
                failed(env, "OstrakService_invoke: Orvane initialisation failed");
                // The caller named the service: that it is not there tells nothing internal
                // (why it is not, a missing one or a runtime that cannot start, stays in the
                // log).
                ostrak_env_set_error(env, OSTRAK_ERROR_SERVICE_NOT_FOUND, "Service %s not found",
                                     serviceName.c_str());
                return nullptr;
            }
            return invokeCompositeService(env, node, compositeService, operationName);
        });
}

} // namespace

extern "C" {

int ostrak_get_instance(ostrak_svc_skeleton_t** skeleton, const ostrak_env_t* env) {
    auto* made =
        static_cast<ostrak_svc_skeleton_t*>(OSTRAK_MALLOC(env, sizeof(ostrak_svc_skeleton_t)));
    auto* ops = static_cast<ostrak_svc_skeleton_ops_t*>(
        OSTRAK_MALLOC(env, sizeof(ostrak_svc_skeleton_ops_t)));
    if (made == nullptr || ops == nullptr || skeleton == nullptr) {
        OSTRAK_FREE(env, made);
        OSTRAK_FREE(env, ops);
        return OSTRAK_FAILURE;
    }
    *ops = ostrak_svc_skeleton_ops_t{&OstrakService_init, &OstrakService_free, nullptr,
                                     &OstrakService_invoke, nullptr};
    made->ops = ops;
    made->func_array = nullptr;
    *skeleton = made;
    return OSTRAK_SUCCESS;
}

int ostrak_remove_instance(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env) {
    if (skeleton == nullptr) {
        return OSTRAK_FAILURE;
    }
    return OstrakService_free(skeleton, env);
}

int OstrakService_init(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env) {
    skeleton->func_array = ostrak_array_list_create(env, 0);
    return OSTRAK_SUCCESS;
}

int OstrakService_free(ostrak_svc_skeleton_t* skeleton, const ostrak_env_t* env) {
    if (skeleton->func_array != nullptr) {
        ostrak_array_list_free(env, skeleton->func_array);
        skeleton->func_array = nullptr;
    }
    if (skeleton->ops != nullptr) {
        OSTRAK_FREE(env, skeleton->ops);
        skeleton->ops = nullptr;
    }
    OSTRAK_FREE(env, skeleton);
    return OSTRAK_SUCCESS;
}

dendrix_node_t* OstrakService_invoke(ostrak_svc_skeleton_t*, const ostrak_env_t* env,
                                     dendrix_node_t* node, ostrak_msg_ctx_t* msgCtx) {
    try {
        return serve(env, node, msgCtx);
    } catch (const OrvaneRuntimeException& e) {
        OSTRAK_LOG_ERROR(env, "%s has been caught: %s\n", e.getEClassName(), e.getMessageText());
    } catch (const SDORuntimeException& e) {
        OSTRAK_LOG_ERROR(env, "%s has been caught: %s\n", e.getEClassName(), e.getMessageText());
    } catch (const std::exception& e) {
        OSTRAK_LOG_ERROR(env, "%s has been caught: %s\n", "std::exception", e.what());
    } catch (...) {
        OSTRAK_LOG_ERROR(env, "%s has been caught: %s\n", "An unknown exception",
                         "not an exception class");
    }
    ostrak_env_set_error(env, OSTRAK_ERROR_SERVICE_INVOKE_FAILED,
                         "The composite service could not answer the request");
    return nullptr;
}

int ostrak_svc_get_state(ostrak_svc_skeleton_t*, const ostrak_env_t* env,
                         const ostrak_conf_t* conf, const ostrak_svc_t* svc, int action) {
    try {
        LibraryState& library = state();
        if (action == OSTRAK_SVC_STATE_RESTART) {
            // Requests go on with the running runtime until the next start or request
            // restarts it, which reads the composites again.
            std::unique_lock<std::shared_mutex> exclusive(library.lock);
            library.restartPending = library.runtime != nullptr;
            return OSTRAK_SVC_STATE_STARTING;
        }
        const char* named = ostrak_svc_get_param(env, svc, "OrvaneService");
        if (named == nullptr) {
            // Requests name their composite service: the runtime starts with the first one.
            return OSTRAK_SVC_STATE_READY;
        }
        const std::string systemRoot =
            resolveSystemRoot(env, conf, ostrak_svc_get_param(env, svc, "OrvaneSystemRoot"));
        std::string componentName;
        std::string serviceName;
        Utils::rTokeniseString("/", named, componentName, serviceName);
        const std::string key = serviceKey(componentName, serviceName);
        if (action == OSTRAK_SVC_STATE_START) {
            std::unique_lock<std::shared_mutex> exclusive(library.lock);
            return bringUpLocked(env, systemRoot, componentName, serviceName, true) != nullptr
                       ? OSTRAK_SVC_STATE_READY
                       : OSTRAK_SVC_STATE_FAILED;
        }
        // A health check never waits for the lock: while a start, a restart or a lookup holds
        // it, the last answer stands. A runtime waiting for its restart after a reload still
        // serves, so it counts as up.
        std::shared_lock<std::shared_mutex> shared(library.lock, std::try_to_lock);
        std::lock_guard<std::mutex> last(library.lastStatesLock);
        if (!shared.owns_lock()) {
            auto found = library.lastStates.find(systemRoot + "\n" + key);
            return found != library.lastStates.end() ? found->second : OSTRAK_SVC_STATE_STARTING;
        }
        int answer = OSTRAK_SVC_STATE_STARTING;
        if (foundCompositeService(systemRoot, key) != nullptr) {
            answer = OSTRAK_SVC_STATE_READY;
        } else if (library.failedServices.count(key) != 0) {
            answer = OSTRAK_SVC_STATE_FAILED;
        }
        library.lastStates[systemRoot + "\n" + key] = answer;
        return answer;
    } catch (...) {
        OSTRAK_LOG_ERROR(env, "OstrakService state of %s failed", ostrak_svc_get_name(env, svc));
        return OSTRAK_SVC_STATE_FAILED;
    }
}

char* ostrak_svc_get_wsdl_file(ostrak_svc_skeleton_t*, const ostrak_env_t* env,
                               const ostrak_conf_t* conf, const ostrak_svc_t* svc,
                               const char* name) {
    try {
        if (name == nullptr || svc == nullptr) {
            return nullptr;
        }
        std::string componentName;
        std::string serviceName = name;
        const char* named = ostrak_svc_get_param(env, svc, "OrvaneService");
        if (named != nullptr) {
            const char* own = ostrak_svc_get_name(env, svc);
            if (own == nullptr || serviceName != own) {
                return nullptr; // this engine service serves its own composite service only
            }
            Utils::rTokeniseString("/", named, componentName, serviceName);
        }
        const std::string systemRoot =
            resolveSystemRoot(env, conf, ostrak_svc_get_param(env, svc, "OrvaneSystemRoot"));
        const std::string file = withCompositeService(
            env, systemRoot, componentName, serviceName, named != nullptr,
            [](CompositeService* compositeService) {
                return compositeService != nullptr ? describingWsdlFile(compositeService)
                                                   : std::string();
            });
        return file.empty() ? nullptr : ostrak_strdup(env, file.c_str());
    } catch (...) {
        OSTRAK_LOG_ERROR(env, "OstrakService WSDL of %s failed", name);
        return nullptr;
    }
}

void OstrakService_initializeRuntime(const ostrak_env_t* env, const char* systemRoot,
                                     const char* componentName, const char* serviceName) {
    try {
        std::unique_lock<std::shared_mutex> exclusive(state().lock);
        initializeRuntimeLocked(env, systemRoot != nullptr ? systemRoot : "",
                                componentName != nullptr ? componentName : "",
                                serviceName != nullptr ? serviceName : "");
    } catch (...) {
        OSTRAK_LOG_ERROR(env, "OstrakService init failed");
    }
}

} // extern "C"
