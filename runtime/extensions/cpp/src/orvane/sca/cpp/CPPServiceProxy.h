// CPPServiceProxy: holds the generated proxy of one reference or located service, and its library.
#ifndef ORVANE_SCA_CPP_CPPSERVICEPROXY_H
#define ORVANE_SCA_CPP_CPPSERVICEPROXY_H

#include "orvane/sca/core/ServiceProxy.h"
#include "orvane/sca/util/Library.h"

#include <list>
#include <string>

namespace orvane {
namespace sca {

class ServiceWrapper;

namespace model {
class Component;
class Reference;
class Service;
} // namespace model

namespace cpp {

class CPPServiceProxy : public ServiceProxy {
public:
    // The proxy of a reference, built against the target its CPPReferenceBinding holds, from
    // <headerStem>_<reference>_Proxy_Factory of the reference's component library.
    explicit CPPServiceProxy(model::Reference* reference);
    // The proxy of a service, built against the service's own wrapper, from
    // <headerStem>_<service>_Proxy_Factory of the service's component library.
    // Both throw ServiceNotFoundException "Component " + name + " has no implementation
    // defined", "Unable to locate <factory> in library <path>" or "Factory method <factory> in
    // library <path> returned null"; a library that cannot be loaded gives the
    // SystemConfigurationException of Library.
    explicit CPPServiceProxy(model::Service* service);
    CPPServiceProxy(const CPPServiceProxy&) = delete;
    CPPServiceProxy& operator=(const CPPServiceProxy&) = delete;
    // Destroys the generated proxies with the library's destructor export, when it has one.
    ~CPPServiceProxy() override;

    // One more generated proxy, for another wire of a many-valued reference, built against
    // the target its CPPReferenceBinding now holds; throws as the constructor, leaving the
    // proxies made before as they were.
    void addTargetOf(model::Reference* reference);

    // The first generated proxy (owned by this object), or null when there is none.
    virtual void* getProxy();
    // Every generated proxy, one per target in the order of the wires.
    virtual std::list<void*> getProxies();

private:
    void createProxy(model::Component* component, const std::string& name, ServiceWrapper* target);

    std::list<void*> proxies;
    void (*proxyDestructor)(void*) = nullptr;
    Library library;
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
