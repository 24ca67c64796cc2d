// CPPServiceWrapper: the base of the generated wrappers that perform an Operation on a C++
// component.
#ifndef ORVANE_SCA_CPP_CPPSERVICEWRAPPER_H
#define ORVANE_SCA_CPP_CPPSERVICEWRAPPER_H

#include "orvane/sca/core/ServiceWrapper.h"

#include <atomic>
#include <memory>

namespace orvane {
namespace sca {

class Library;
class SCARuntime;

namespace model {
class Component;
class Interface;
class Service;
} // namespace model

namespace cpp {

class CPPImplementation;
struct CompositeScopeInstance;

// A generated wrapper implements invokeService, newImplementation and deleteImplementation,
// and calls disposeCompositeInstance() from its own destructor. Invocations may come from
// several threads at once.
class CPPServiceWrapper : public ServiceWrapper {
public:
    // Loads the component's library (root of its composite + "/" + library) and returns a new
    // wrapper from its factory <headerStem>_<service>_Wrapper_Factory, which keeps the library
    // loaded; the caller owns it and releases it with destroy(). Throws ServiceNotFoundException
    // "Component " + name
    // + " has no implementation defined", "Unable to locate <factory> in library <path>" or
    // "Factory method <factory> in library <path> returned null"; a library that cannot be
    // loaded gives the SystemConfigurationException of Library.
    static CPPServiceWrapper* getServiceWrapper(model::Service* service);

    explicit CPPServiceWrapper(model::Service* service);
    // The copy shares the library, the component and its composite-scope instance.
    CPPServiceWrapper(const CPPServiceWrapper& other);
    CPPServiceWrapper& operator=(const CPPServiceWrapper& other);
    ~CPPServiceWrapper() override;

    // Pushes the component on the calling thread's current-component stack, runs
    // invokeService and pops it again, also when invokeService throws (the exception passes
    // through unchanged).
    void invoke(Operation& operation) override;

    // Performs the named operation on an instance from getImplementation.
    virtual void invokeService(Operation& operation) = 0;
    // A new instance of the implementation class.
    virtual void* newImplementation() = 0;
    // Disposes of an instance that newImplementation created.
    virtual void deleteImplementation(void* instance) = 0;

    // Deletes a wrapper from getServiceWrapper and then lets its library go (the wrapper's code
    // lives in that library, so it cannot release it from its own destructor).
    static void destroy(CPPServiceWrapper* wrapper);

    Library* getLibrary() const { return library.get(); }
    model::Component* getComponent() const { return component; }
    model::Interface* getInterface() const { return interface; }
    CPPImplementation* getImplementationType() const { return implementation; }

protected:
    // Stateless: a new instance for this call. Composite scope: the component's one instance,
    // created on the first call.
    virtual void* getImplementation();
    // Stateless: deletes the instance; composite scope: keeps it.
    virtual void releaseImplementation(void* instance);
    // Deletes the composite-scope instance when this is the last wrapper sharing it; generated
    // destructors call it, while the derived class can still delete the instance.
    void disposeCompositeInstance();

    // Holds an instance from getImplementation for one call and releases it on every way out.
    class Lease {
    public:
        explicit Lease(CPPServiceWrapper& wrapper)
            : wrapper(wrapper), instance(wrapper.getImplementation()) {}
        ~Lease() { wrapper.releaseImplementation(instance); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        void* get() const { return instance; }

    private:
        CPPServiceWrapper& wrapper;
        void* instance;
    };

private:
    model::Component* component;
    model::Interface* interface;
    CPPImplementation* implementation;
    std::shared_ptr<Library> library;
    std::shared_ptr<CompositeScopeInstance> compositeInstance;
    // The runtime whose model holds the wrapper, looked up on the first call; the wrapper
    // does not outlive it.
    std::atomic<SCARuntime*> runtime{nullptr};
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
