// SCARuntime: creation, extension loading, the system composite and per-thread stacks.
#include "orvane/sca/core/SCARuntime.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/extension/ImplementationExtension.h"
#include "orvane/sca/extension/InterfaceExtension.h"
#include "orvane/sca/extension/ReferenceBindingExtension.h"
#include "orvane/sca/extension/ServiceBindingExtension.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/ModelLoader.h"
#include "orvane/sca/util/Files.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/Platform.h"
#include "orvane/sca/util/TraceScope.h"

#include <atomic>
#include <cstdlib>

#include <unistd.h>

namespace orvane {
namespace sca {

SCARuntime* SCARuntime::instance = nullptr;
std::atomic<SCARuntime*> SCARuntime::readyInstance{nullptr};
std::string SCARuntime::systemRoot;
std::string SCARuntime::systemPath;
std::string SCARuntime::defaultComponentName;

namespace {

const char* const extensionEntryPoint = "orvane_sca_extension_initialize";
const char* const systemCompositeName = "orvane/sca/system";

// Each runtime gets a new number, so a thread's cached stack never outlives its runtime.
std::atomic<unsigned long> nextGeneration{1};

struct CachedStack {
    // Runtime numbers start at 1, so 0 marks a thread that has cached nothing. If a thread cached
    // its stack under runtime 1 and runtime 2 now exists, the numbers differ and the old pointer
    // is not used.
    unsigned long generation = 0;
    std::vector<model::Component*>* stack = nullptr;
};
// Initial-exec: read with one instruction instead of a call into the dynamic linker on every
// invocation. The few bytes come from the static TLS space that glibc keeps for libraries
// loaded later (as when an interpreter loads a language extension).
thread_local CachedStack cachedStack __attribute__((tls_model("initial-exec")));

// Held while the runtime is made or released. Recursive: extension libraries ask for the runtime
// while it is being made, to register themselves.
std::recursive_mutex& instanceMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// The first of the variables that is set (an empty value counts as set).
bool readEnvironment(const char* first, const char* second, std::string& value) {
    // A null second name means there is no fallback variable. When neither is set, value is left
    // untouched.
    for (const char* variable : {first, second}) {
        if (variable == nullptr) {
            continue;
        }
        if (const char* text = std::getenv(variable)) {
            value = text;
            return true;
        }
    }
    return false;
}

[[noreturn]] void throwNotSet(const char* variable) {
    throw SystemConfigurationException(
        (std::string(variable) + " environment variable not set").c_str());
}

template <class Extension>
void registerExtension(std::map<std::string, Extension*>& registry, Extension* extension) {
    if (extension != nullptr) {
        registry[extension->getExtensionType()] = extension;
    }
}

template <class Extension>
Extension* findExtension(const std::map<std::string, Extension*>& registry,
                         const std::string& key) {
    // Uses find rather than the index operator, which would add a null entry for each unknown key.
    const auto found = registry.find(key);
    return found != registry.end() ? found->second : nullptr;
}

} // namespace

SCARuntime* SCARuntime::getInstance() {
    TraceScope trace("SCARuntime::getInstance");
    if (SCARuntime* ready = readyInstance.load(std::memory_order_acquire)) {
        return ready;
    }
    std::lock_guard<std::recursive_mutex> lock(instanceMutex());
    if (instance != nullptr) {
        // Made by another thread meanwhile, or being made by this one.
        return instance;
    }
    instance = new SCARuntime();
    instance->loadExtensions();
    if (systemRoot.empty() &&
        !readEnvironment("ORVANE_SCACPP_ROOT", "ORVANE_SCACPP_SYSTEM_ROOT", systemRoot)) {
        readyInstance.store(instance, std::memory_order_release);
        throwNotSet("ORVANE_SCACPP_ROOT");
    }
    if (systemPath.empty()) {
        readEnvironment("ORVANE_SCACPP_PATH", nullptr, systemPath);
    }
    readyInstance.store(instance, std::memory_order_release);
    return instance;
}

void SCARuntime::releaseInstance() {
    TraceScope trace("SCARuntime::releaseInstance");
    std::lock_guard<std::recursive_mutex> lock(instanceMutex());
    if (instance != nullptr) {
        readyInstance.store(nullptr, std::memory_order_release);
        delete instance;
        instance = nullptr;
        systemRoot.clear();
        systemPath.clear();
        defaultComponentName.clear();
    }
}

void SCARuntime::setSystemRoot(const std::string& root) {
    systemRoot = root;
    Logger::logArgs(3, "SCARuntime::setSystemRoot - set to %s", root.c_str());
}

void SCARuntime::setSystemPath(const std::string& path) {
    systemPath = path;
    Logger::logArgs(3, "SCARuntime::setSystemPath - set to %s", path.c_str());
}

void SCARuntime::setDefaultComponentName(const std::string& name) {
    defaultComponentName = name;
    Logger::logArgs(3, "SCARuntime::setDefaultComponentName - set to %s", name.c_str());
}

SCARuntime::SCARuntime() : generation(nextGeneration++) {
    TraceScope trace("SCARuntime::constructor");
    if (!readEnvironment("ORVANE_SCACPP", nullptr, installRoot)) {
        throwNotSet("ORVANE_SCACPP");
    }
    const std::string schema = installRoot + "/xsd/sca.xsd";
    if (::access(schema.c_str(), R_OK) != 0) {
        throw SystemConfigurationException(
            ("ORVANE_SCACPP does not name an Orvane installation: " + schema + " not found")
                .c_str());
    }
}

SCARuntime::~SCARuntime() {
    TraceScope trace("SCARuntime::destructor");
    for (;;) {
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> lock(releaseHandlersMutex);
            if (releaseHandlers.empty()) {
                break;
            }
            handler = std::move(releaseHandlers.back());
            releaseHandlers.pop_back();
        }
        handler();
    }
    // The model goes before the libraries whose code some of it runs.
    delete system;
    system = nullptr;
    implementationExtensions.clear();
    referenceBindingExtensions.clear();
    serviceBindingExtensions.clear();
    interfaceExtensions.clear();
    while (!extensionLibraries.empty()) {
        extensionLibraries.pop_front();
    }
    systemRoot.clear();
    systemPath.clear();
    defaultComponentName.clear();
}

void SCARuntime::addReleaseHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(releaseHandlersMutex);
    releaseHandlers.push_back(std::move(handler));
}

void SCARuntime::loadExtensions() {
    TraceScope trace("SCARuntime::loadExtensions");
    Files files(installRoot + "/extensions", platform::sharedLibraryPattern, true);
    for (unsigned int i = 0; i < files.size(); ++i) {
        const File& file = files[i];
        // The try block is inside the loop, so a library that fails with a runtime exception is
        // logged and the next one is still loaded. Exceptions of other types leave the loop.
        try {
            Library library(file.getDirectory() + "/" + file.getFileName());
            // Added before the entry point runs, so the list holds the library until the
            // destructor even if that call throws.
            extensionLibraries.push_back(library);
            // A library without this symbol stays loaded but registers nothing here. The entry
            // point must take no arguments and return nothing, as the cast assumes.
            if (void* entry = library.getSymbol(extensionEntryPoint)) {
                reinterpret_cast<void (*)()>(entry)();
            }
        } catch (const OrvaneRuntimeException& e) {
            Logger::logArgs(
                0, "SCARuntime::loadExtensions failed to load extension library: %s: %s: %s",
                file.getFileName().c_str(), e.getEClassName(), e.getMessageText());
        }
    }
}

void SCARuntime::load() {
    TraceScope trace("SCARuntime::load");
    std::lock_guard<std::recursive_mutex> lock(modelMutex);
    Logger::logArgs(2, "configuration root: %s", systemRoot.c_str());
    Logger::logArgs(2, "configuration path: %s", systemPath.c_str());
    if (system == nullptr) {
        // Called before getSystem: load into the system composite getSystem would create.
        system = new model::Composite(systemCompositeName, "");
    }
    try {
        model::ModelLoader loader(system);
        loader.load(systemRoot, systemPath);
    } catch (...) {
        loadFailure = std::current_exception();
        throw;
    }
    systemLoaded.store(true, std::memory_order_release);
}

model::Composite* SCARuntime::getSystem() {
    TraceScope trace("SCARuntime::getSystem");
    if (systemLoaded.load(std::memory_order_acquire)) {
        return system;
    }
    std::lock_guard<std::recursive_mutex> lock(modelMutex);
    if (loadFailure) {
        std::rethrow_exception(loadFailure);
    }
    if (system == nullptr) {
        system = new model::Composite(systemCompositeName, "");
        load();
    }
    // A call from the thread that is loading the model gets it as far as it is.
    return system;
}

model::Component* SCARuntime::getDefaultComponent() {
    TraceScope trace("SCARuntime::getDefaultComponent");
    if (model::Component* component = defaultComponent.load(std::memory_order_acquire)) {
        return component;
    }
    std::lock_guard<std::recursive_mutex> lock(modelMutex);
    if (model::Component* component = defaultComponent.load(std::memory_order_relaxed)) {
        return component;
    }
    if (defaultComponentName.empty() &&
        !readEnvironment("ORVANE_SCACPP_COMPONENT", "ORVANE_SCACPP_DEFAULT_COMPONENT",
                         defaultComponentName)) {
        throwNotSet("ORVANE_SCACPP_COMPONENT");
    }
    const std::string name = defaultComponentName;
    model::Composite* loaded = getSystem();
    model::Component* component = loaded->findComponent(name);
    if (component == nullptr) {
        std::string composites;
        for (const model::Composite* include : loaded->getIncludes()) {
            composites += (composites.empty() ? "" : ", ") + include->getName();
        }
        const std::string detail =
            composites.empty() ? "no composite was loaded from the system root " + systemRoot
                               : "the system root's composites are " + composites;
        throw SystemConfigurationException(
            ("Component '" + name + "' not found: " + detail).c_str());
    }
    defaultComponent.store(component, std::memory_order_release);
    return component;
}

inline SCARuntime::ComponentStack* SCARuntime::threadStack(bool create) {
    const CachedStack& cached = cachedStack;
    // Needs no lock, since the cache belongs to this thread. A match implies a non-null stack,
    // because only findThreadStack fills the cache, and it does so after finding or adding the
    // entry.
    if (cached.generation == generation) {
        return cached.stack;
    }
    return findThreadStack(create);
}

SCARuntime::ComponentStack* SCARuntime::findThreadStack(bool create) {
    std::lock_guard<std::mutex> lock(currentComponentsMutex);
    const unsigned long thread = platform::currentThreadId();
    auto found = currentComponents.find(thread);
    if (found == currentComponents.end()) {
        if (!create) {
            // Nothing is cached here, so the thread searches again on its next call.
            return nullptr;
        }
        found = currentComponents.emplace(thread, ComponentStack()).first;
    }
    // The address stays valid while other threads add their entries, because std::map does not
    // move its elements on insertion.
    cachedStack = CachedStack{generation, &found->second};
    return &found->second;
}

void SCARuntime::setCurrentComponent(model::Component* component) {
    TraceScope trace("SCARuntime::setCurrentComponent");
    threadStack(true)->push_back(component);
}

model::Component* SCARuntime::getCurrentComponent() {
    TraceScope trace("SCARuntime::getCurrentComponent");
    // Creates the stack even for a mere read, so the thread's later calls take the path without
    // the lock.
    ComponentStack* stack = threadStack(true);
    return stack->empty() ? nullptr : stack->back();
}

model::Component* SCARuntime::unsetCurrentComponent() {
    TraceScope trace("SCARuntime::unsetCurrentComponent");
    // Popping must not add an entry for a thread that never pushed.
    ComponentStack* stack = threadStack(false);
    if (stack == nullptr || stack->empty()) {
        return nullptr;
    }
    model::Component* top = stack->back();
    stack->pop_back();
    return top;
}

SCARuntime::CurrentComponentScope::CurrentComponentScope(SCARuntime* runtime,
                                                         model::Component* component)
    : runtime(runtime), stack(nullptr) {
    // With logging on, the push goes through the traced method and stack stays null, which tells
    // the destructor to pop the same way.
    if (Logger::loggingLevel > 0) {
        runtime->setCurrentComponent(component);
        return;
    }
    stack = runtime->threadStack(true);
    stack->push_back(component);
}

SCARuntime::CurrentComponentScope::~CurrentComponentScope() {
    // Logging may be switched on or off during the scope, and either way exactly one pop is
    // attempted. If it was off at the push and is on now, stack is set but the traced method is
    // used, and it reaches the same stack.
    if (stack == nullptr || Logger::loggingLevel > 0) {
        runtime->unsetCurrentComponent();
    } else if (!stack->empty()) {
        stack->pop_back();
    }
}

void SCARuntime::registerImplementationExtension(ImplementationExtension* extension) {
    TraceScope trace("SCARuntime::registerImplementationExtension");
    registerExtension(implementationExtensions, extension);
}

void SCARuntime::registerInterfaceExtension(InterfaceExtension* extension) {
    TraceScope trace("SCARuntime::registerInterfaceExtension");
    registerExtension(interfaceExtensions, extension);
}

void SCARuntime::registerReferenceBindingExtension(ReferenceBindingExtension* extension) {
    TraceScope trace("SCARuntime::registerReferenceBindingExtension");
    registerExtension(referenceBindingExtensions, extension);
}

void SCARuntime::registerServiceBindingExtension(ServiceBindingExtension* extension) {
    TraceScope trace("SCARuntime::registerServiceBindingExtension");
    registerExtension(serviceBindingExtensions, extension);
}

ImplementationExtension* SCARuntime::getImplementationExtension(const std::string& key) {
    return findExtension(implementationExtensions, key);
}

InterfaceExtension* SCARuntime::getInterfaceExtension(const std::string& key) {
    return findExtension(interfaceExtensions, key);
}

ReferenceBindingExtension* SCARuntime::getReferenceBindingExtension(const std::string& key) {
    return findExtension(referenceBindingExtensions, key);
}

ServiceBindingExtension* SCARuntime::getServiceBindingExtension(const std::string& key) {
    return findExtension(serviceBindingExtensions, key);
}

} // namespace sca
} // namespace orvane
