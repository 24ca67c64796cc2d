// CPPServiceProxy: resolving the generated proxy factory of a reference or a located service.
#include "orvane/sca/cpp/CPPServiceProxy.h"

#include "orvane/sca/cpp/CPPImplementation.h"
#include "orvane/sca/cpp/CPPReferenceBinding.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "osoa/sca/ServiceNotFoundException.h"

namespace orvane {
namespace sca {
namespace cpp {

namespace {

using ProxyFactory = void* (*)(ServiceWrapper*);
using ProxyDestructor = void (*)(void*);

// Finds the exported factory of a component library by a composed name and keeps the object it
// makes together with the library. Both constructors pick a component, a name and a target
// wrapper, then hand them to createProxy, which either stores one proxy or throws. A reference
// takes its target from its CPPReferenceBinding, a service from its own binding. After
// construction the proxy list and the destructor pointer do not change until destruction.
ServiceWrapper* wrapperOf(model::ServiceBinding* binding) {
    return binding != nullptr ? binding->getServiceWrapper() : nullptr;
}

// Reads the target back from the binding, so CPPReferenceBinding::configure has to store the new
// target before it constructs the proxy. A reference with no binding, with a binding of another
// class or with no target gives null, which createProxy passes on to the factory.
ServiceWrapper* referenceTarget(model::Reference* reference) {
    auto* binding = dynamic_cast<CPPReferenceBinding*>(reference->getBinding());
    return binding != nullptr ? wrapperOf(binding->getTargetBinding()) : nullptr;
}

} // namespace

CPPServiceProxy::CPPServiceProxy(model::Reference* reference) : ServiceProxy(reference) {
    TraceScope trace("CPPServiceProxy::constructor");
    createProxy(reference->getComponent(), reference->getType()->getName(),
                referenceTarget(reference));
}

// The base gets a null reference because a located service has none. The wrapper used is the one
// held by the service's own binding, so calls through this proxy need that binding to stay alive.
CPPServiceProxy::CPPServiceProxy(model::Service* service) : ServiceProxy(nullptr) {
    TraceScope trace("CPPServiceProxy::constructor");
    createProxy(service->getComponent(), service->getType()->getName(),
                wrapperOf(service->getBinding()));
}

CPPServiceProxy::~CPPServiceProxy() {
    if (proxyDestructor != nullptr) {
        for (void* proxy : proxies) {
            proxyDestructor(proxy);
        }
    }
    proxies.clear();
}

void CPPServiceProxy::addTargetOf(model::Reference* reference) {
    TraceScope trace("CPPServiceProxy::addTargetOf");
    createProxy(reference->getComponent(), reference->getType()->getName(),
                referenceTarget(reference));
}

void* CPPServiceProxy::getProxy() {
    return proxies.empty() ? nullptr : proxies.front();
}

std::list<void*> CPPServiceProxy::getProxies() {
    return proxies;
}

void CPPServiceProxy::createProxy(model::Component* component, const std::string& name,
                                  ServiceWrapper* target) {
    TraceScope trace("CPPServiceProxy::createProxy");
    auto* implementation = dynamic_cast<CPPImplementation*>(component->getType());
    if (implementation == nullptr) {
        throw osoa::sca::ServiceNotFoundException(
            ("Component " + component->getName() + " has no implementation defined").c_str());
    }
    const std::string path =
        component->getComposite()->getRoot() + "/" + implementation->getLibrary();
    const std::string factoryName = implementation->getHeaderStem() + "_" + name + "_Proxy_Factory";
    const std::string destructorName =
        implementation->getHeaderStem() + "_" + name + "_Proxy_Destructor";

    if (proxies.empty()) {
        // Reloading the library under proxies already made would unload their code.
        library = Library(path);
    }
    auto factory = reinterpret_cast<ProxyFactory>(library.getSymbol(factoryName));
    if (factory == nullptr) {
        if (Logger::loggingLevel > 0) {
            Logger::logArgs(1, "CPPServiceProxy::createProxy: Unable to locate %s in library %s",
                            factoryName.c_str(), path.c_str());
        }
        throw osoa::sca::ServiceNotFoundException(
            ("Unable to locate " + factoryName + " in library " + path).c_str());
    }
    void* proxy = factory(target);
    if (proxy == nullptr) {
        if (Logger::loggingLevel > 0) {
            Logger::logArgs(
                1, "CPPServiceProxy::createProxy: Factory method %s in library %s returned null",
                factoryName.c_str(), path.c_str());
        }
        throw osoa::sca::ServiceNotFoundException(
            ("Factory method " + factoryName + " in library " + path + " returned null").c_str());
    }
    proxies.push_back(proxy);
    proxyDestructor = reinterpret_cast<ProxyDestructor>(library.getSymbol(destructorName));
}

} // namespace cpp
} // namespace sca
} // namespace orvane
