// CompositeContext: what a client program reaches of the composite of the default component.
#ifndef OSOA_SCA_COMPOSITECONTEXT_H
#define OSOA_SCA_COMPOSITECONTEXT_H

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace commonj {
namespace sdo {
class DataFactory;
}
} // namespace commonj

namespace osoa {
namespace sca {

// A handle that owns the object doing the work; made with a null impl it is such an object
// itself. Copies get an object of their own on the runtime's default component.
class CompositeContext {
public:
    // The context of the runtime's default component, creating the runtime and loading the
    // application on first use; the runtime's SystemConfigurationException passes through.
    static CompositeContext getCurrent();

    // Takes ownership of impl.
    explicit CompositeContext(CompositeContext* impl);
    CompositeContext(const CompositeContext& other);
    CompositeContext& operator=(const CompositeContext& other);

    // A new proxy for "Component/Service" (or "Component" with one service) of the default
    // component's composite, to be cast to the service's interface class. The runtime
    // releases it when it is itself released. Throws ServiceNotFoundException "Service not
    // found: " + name, or when the proxy cannot be built.
    virtual void* locateService(const std::string& serviceName);
    // The data factory of the default component's composite.
    virtual commonj::sdo::RefCountingPointer<commonj::sdo::DataFactory> getDataFactory();
    virtual ~CompositeContext();

private:
    CompositeContext* impl;
};

} // namespace sca
} // namespace osoa

#endif
