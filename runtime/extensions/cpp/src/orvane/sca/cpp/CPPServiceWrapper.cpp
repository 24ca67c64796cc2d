// CPPServiceWrapper: loading the component library, the current component around each call,
// and the implementation instance of each scope.
#include "orvane/sca/cpp/CPPServiceWrapper.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/cpp/CPPImplementation.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/util/Library.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "osoa/sca/ServiceNotFoundException.h"

namespace orvane {
namespace sca {
namespace cpp {

namespace {

using WrapperFactory = CPPServiceWrapper* (*)(model::Service*);

// Creates generated wrappers from a component library, runs operations through them and decides
// how long an implementation instance lives. getServiceWrapper loads the library and calls its
// factory; destroy undoes both in reverse order. In between, invoke sets the current component and
// passes control to the generated invokeService, which gets its instance from getImplementation
// and gives it back through releaseImplementation. The pointer compositeInstance selects the scope
// throughout: null means an instance per call, otherwise wrappers share one instance.
CPPImplementation* cppImplementationOf(model::Component* component) {
    return dynamic_cast<CPPImplementation*>(component->getType());
}

} // namespace

CPPServiceWrapper* CPPServiceWrapper::getServiceWrapper(model::Service* service) {
    TraceScope trace("CPPServiceWrapper::getServiceWrapper");
    model::Component* component = service->getComponent();
    CPPImplementation* implementation = cppImplementationOf(component);
    if (implementation == nullptr) {
        throw osoa::sca::ServiceNotFoundException(
            ("Component " + component->getName() + " has no implementation defined").c_str());
    }
    const std::string factoryName =
        implementation->getHeaderStem() + "_" + service->getType()->getName() + "_Wrapper_Factory";
    const std::string path =
        component->getComposite()->getRoot() + "/" + implementation->getLibrary();

    // Shared ownership lets copies of the wrapper, and the local in destroy, each hold the library
    // open. If one of the checks below throws, this is the last owner and the library is released.
    auto library = std::make_shared<Library>(path);
    auto factory = reinterpret_cast<WrapperFactory>(library->getSymbol(factoryName));
    if (factory == nullptr) {
        if (Logger::loggingLevel > 0) {
            Logger::logArgs(
                1, "CPPServiceWrapper::getServiceWrapper: Unable to locate %s in library %s",
                factoryName.c_str(), path.c_str());
        }
        throw osoa::sca::ServiceNotFoundException(
            ("Unable to locate " + factoryName + " in library " + path).c_str());
    }
    CPPServiceWrapper* wrapper = factory(service);
    if (wrapper == nullptr) {
        if (Logger::loggingLevel > 0) {
            Logger::logArgs(1,
                            "CPPServiceWrapper::getServiceWrapper: Factory method %s in library %s "
                            "returned null",
                            factoryName.c_str(), path.c_str());
        }
        throw osoa::sca::ServiceNotFoundException(
            ("Factory method " + factoryName + " in library " + path + " returned null").c_str());
    }
    // Set only after the factory has returned, so getLibrary() is still null while the wrapper's
    // constructor runs.
    wrapper->library = library;
    return wrapper;
}

void CPPServiceWrapper::destroy(CPPServiceWrapper* wrapper) {
    if (wrapper == nullptr) {
        return;
    }
    // The local takes a share before the delete, because deleting the wrapper drops the wrapper's
    // own share while its destructor code is still running. The library can go only when this
    // function returns, and stays if a copy of the wrapper still holds it.
    std::shared_ptr<Library> keepLoaded = wrapper->library;
    delete wrapper;
}

CPPServiceWrapper::CPPServiceWrapper(model::Service* service)
    : ServiceWrapper(service), component(service->getComponent()),
      interface(service->getType()->getInterface()),
      implementation(cppImplementationOf(service->getComponent())) {
    // A component that is not a CPPImplementation, or has any other scope, leaves
    // compositeInstance null and is treated as stateless.
    if (implementation != nullptr &&
        implementation->getScope() == CPPImplementation::COMPOSITE_SCOPE) {
        compositeInstance = implementation->getCompositeScopeInstance(component);
    }
}

CPPServiceWrapper::CPPServiceWrapper(const CPPServiceWrapper& other)
    : ServiceWrapper(other), component(other.component), interface(other.interface),
      implementation(other.implementation), library(other.library),
      compositeInstance(other.compositeInstance),
      runtime(other.runtime.load(std::memory_order_relaxed)) {}

CPPServiceWrapper& CPPServiceWrapper::operator=(const CPPServiceWrapper& other) {
    ServiceWrapper::operator=(other);
    component = other.component;
    interface = other.interface;
    implementation = other.implementation;
    library = other.library;
    compositeInstance = other.compositeInstance;
    runtime.store(other.runtime.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
}

CPPServiceWrapper::~CPPServiceWrapper() = default;

void CPPServiceWrapper::invoke(Operation& operation) {
    TraceScope trace("CPPServiceWrapper::invoke");
    SCARuntime* current = runtime.load(std::memory_order_relaxed);
    if (current == nullptr) {
        current = SCARuntime::getInstance();
        runtime.store(current, std::memory_order_relaxed);
    }
    SCARuntime::CurrentComponentScope scope(current, component);
    invokeService(operation);
}

// In composite scope the first load is a fast path without locking. The acquire here pairs with
// the release store below, so a thread that sees the pointer also sees the fully constructed
// object.
void* CPPServiceWrapper::getImplementation() {
    if (!compositeInstance) {
        return newImplementation();
    }
    CompositeScopeInstance& shared = *compositeInstance;
    if (void* instance = shared.ready.load(std::memory_order_acquire)) {
        return instance;
    }
    // Threads that arrive together wait here while one creates the instance. If newImplementation
    // throws, the once flag stays unset, the exception reaches that caller and the next one tries
    // again.
    std::call_once(shared.created, [this, &shared] {
        shared.instance = newImplementation();
        shared.ready.store(shared.instance, std::memory_order_release);
    });
    return shared.instance;
}

// Tests the same pointer as getImplementation, so an instance is deleted here exactly when it was
// made for a single call.
void CPPServiceWrapper::releaseImplementation(void* instance) {
    if (!compositeInstance) {
        deleteImplementation(instance);
    }
}

// Must run from the derived destructor, since deleteImplementation is pure virtual here and the
// derived part is gone by the time the base destructor runs. If two wrappers are the only holders,
// the first sees a count of 2 and just drops its share; the second sees 1 and deletes the
// instance. A second call on the same wrapper does nothing.
void CPPServiceWrapper::disposeCompositeInstance() {
    if (compositeInstance && compositeInstance.use_count() == 1 &&
        compositeInstance->instance != nullptr) {
        deleteImplementation(compositeInstance->instance);
        compositeInstance->instance = nullptr;
        compositeInstance->ready.store(nullptr);
    }
    compositeInstance.reset();
}

} // namespace cpp
} // namespace sca
} // namespace orvane
