// SCARuntime: the process-wide runtime singleton with its registries and thread stacks.
#ifndef ORVANE_SCA_CORE_SCARUNTIME_H
#define ORVANE_SCA_CORE_SCARUNTIME_H

#include "orvane/sca/util/Library.h"

#include <atomic>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orvane {
namespace sca {

class ImplementationExtension;
class InterfaceExtension;
class ReferenceBindingExtension;
class ServiceBindingExtension;

namespace model {
class Component;
class Composite;
} // namespace model

// Created by the first getInstance, deleted by releaseInstance. Any thread may make the first
// call of getInstance, getSystem or getDefaultComponent: creation and loading happen once, on
// the thread that comes first, while the others wait for them; later calls take no lock.
// releaseInstance must not run while any call is in flight. The current-component stacks may be
// used from any thread.
class SCARuntime {
public:
    // Creates the runtime on first use: reads ORVANE_SCACPP (SystemConfigurationException
    // "ORVANE_SCACPP environment variable not set" when absent, or "ORVANE_SCACPP does not
    // name an Orvane installation: <root>/xsd/sca.xsd not found"; no instance is kept),
    // loads the extension libraries, then settles the system root (ORVANE_SCACPP_ROOT, then
    // ORVANE_SCACPP_SYSTEM_ROOT; SystemConfigurationException "ORVANE_SCACPP_ROOT environment
    // variable not set" when neither is set, the instance staying in place) and the system
    // path (ORVANE_SCACPP_PATH, optional). Never returns null.
    static SCARuntime* getInstance();
    // Deletes the runtime, if any, and empties the three settings.
    static void releaseInstance();

    // Settings used when the runtime is created or the model loaded; an empty value means
    // "not set" (the environment is consulted).
    static void setSystemRoot(const std::string& root);
    static void setSystemPath(const std::string& path);
    static void setDefaultComponentName(const std::string& name);

    // Loads the application into the system composite (created first if getSystem has not
    // made it yet); loader exceptions propagate, and the failure is kept for getSystem.
    void load();
    // The system composite "orvane/sca/system", created and loaded on first call. Owned by the
    // runtime. When that load failed, this and every later call throw the load's exception
    // again: the model stays as far as it got and is not loaded a second time.
    model::Composite* getSystem();
    // The system composite's component named by the default component setting (else
    // ORVANE_SCACPP_COMPONENT, then ORVANE_SCACPP_DEFAULT_COMPONENT). Throws
    // SystemConfigurationException "ORVANE_SCACPP_COMPONENT environment variable not set" or
    // "Component '<name>' not found: " + which composites the system root gave, or the
    // exception of a failed load. Never returns null.
    model::Component* getDefaultComponent();

    // The calling thread's stack of components on whose behalf it runs. Null may be pushed.
    void setCurrentComponent(model::Component* component);
    // The top of the calling thread's stack, or null.
    model::Component* getCurrentComponent();
    // Pops and returns the top of the calling thread's stack; null (nothing changed) when empty.
    model::Component* unsetCurrentComponent();

    // Pushes a component on the calling thread's stack for as long as it lives and pops it on
    // every way out, as setCurrentComponent and unsetCurrentComponent (whose trace lines it
    // writes when tracing is on) would; the thread's stack is looked up once for both. Lives
    // on the thread that made it, within one call.
    class CurrentComponentScope {
    public:
        CurrentComponentScope(SCARuntime* runtime, model::Component* component);
        ~CurrentComponentScope();
        CurrentComponentScope(const CurrentComponentScope&) = delete;
        CurrentComponentScope& operator=(const CurrentComponentScope&) = delete;

    private:
        SCARuntime* runtime;
        std::vector<model::Component*>* stack;
    };

    const std::string& getInstallRoot() const { return installRoot; }

    // Runs the handler once when this runtime is released, before the model is deleted;
    // handlers run in the reverse order of registration. Extensions use it to release what
    // they made for this runtime. A handler must not throw. Any thread may add one.
    void addReleaseHandler(std::function<void()> handler);

    // Registration files the extension under its getExtensionType(), replacing (not deleting)
    // an earlier one of that key; null is ignored. Look-ups return the extension filed under
    // exactly that key, or null. Registered extensions are never deleted by the runtime.
    void registerImplementationExtension(ImplementationExtension* extension);
    void registerInterfaceExtension(InterfaceExtension* extension);
    void registerReferenceBindingExtension(ReferenceBindingExtension* extension);
    void registerServiceBindingExtension(ServiceBindingExtension* extension);
    ImplementationExtension* getImplementationExtension(const std::string& key);
    InterfaceExtension* getInterfaceExtension(const std::string& key);
    ReferenceBindingExtension* getReferenceBindingExtension(const std::string& key);
    ServiceBindingExtension* getServiceBindingExtension(const std::string& key);

    SCARuntime(const SCARuntime&) = delete;
    SCARuntime& operator=(const SCARuntime&) = delete;

protected:
    SCARuntime();
    virtual ~SCARuntime();

private:
    using ComponentStack = std::vector<model::Component*>;

    void loadExtensions();
    // The calling thread's stack; created when create is true, else null when it has none.
    // The thread's cached pointer answers it; the shared map is searched (under the lock)
    // only on the thread's first use of this runtime.
    ComponentStack* threadStack(bool create);
    ComponentStack* findThreadStack(bool create);

    model::Composite* system = nullptr;
    std::string installRoot;
    // Set once the model is loaded (by getSystem or an explicit load) and once the default
    // component is found; both are read without the lock.
    std::atomic<bool> systemLoaded{false};
    std::atomic<model::Component*> defaultComponent{nullptr};
    // The exception of a failed load, thrown again by every later getSystem.
    std::exception_ptr loadFailure;
    // Held while the model is loaded and the default component looked up; recursive, since
    // extensions may ask for the runtime's model while it is being loaded.
    std::recursive_mutex modelMutex;
    std::map<unsigned long, ComponentStack> currentComponents;
    std::map<std::string, ImplementationExtension*> implementationExtensions;
    std::map<std::string, ReferenceBindingExtension*> referenceBindingExtensions;
    std::map<std::string, ServiceBindingExtension*> serviceBindingExtensions;
    std::map<std::string, InterfaceExtension*> interfaceExtensions;
    std::list<Library> extensionLibraries;
    std::vector<std::function<void()>> releaseHandlers;
    // Extensions add handlers from whichever thread first needs one.
    std::mutex releaseHandlersMutex;

    // Guards currentComponents while a thread finds or adds its own entry; each thread keeps
    // a pointer to its stack afterwards.
    std::mutex currentComponentsMutex;
    // Tells this runtime apart from earlier ones in the threads' cached stack pointers.
    unsigned long generation;

    // The runtime being made (seen only by the thread that makes it, which holds the creation
    // lock) or made; readyInstance is set once it is complete and is read without a lock.
    static SCARuntime* instance;
    static std::atomic<SCARuntime*> readyInstance;
    static std::string systemRoot;
    static std::string systemPath;
    static std::string defaultComponentName;
};

} // namespace sca
} // namespace orvane

#endif
