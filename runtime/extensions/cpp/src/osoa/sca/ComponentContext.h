// ComponentContext: what a C++ component implementation reaches of its own component.
#ifndef OSOA_SCA_COMPONENTCONTEXT_H
#define OSOA_SCA_COMPONENTCONTEXT_H

#include "commonj/sdo/RefCountingPointer.h"

#include <list>
#include <string>

namespace commonj {
namespace sdo {
class DataFactory;
}
} // namespace commonj

namespace osoa {
namespace sca {

// A handle that owns the object doing the work; made with a null impl it is such an object
// itself. Copies get an object of their own on the same component.
class ComponentContext {
public:
    // The context of the component the calling thread currently serves. Throws
    // ComponentContextException "No current component" outside any invocation.
    static ComponentContext getCurrent();

    // Takes ownership of impl.
    explicit ComponentContext(ComponentContext* impl);
    ComponentContext(const ComponentContext& other);
    ComponentContext& operator=(const ComponentContext& other);

    // The proxy of a reference of multiplicity 0..1 or 1..1, to be cast to the reference's
    // interface class; it belongs to the runtime. Throws ServiceNotFoundException "Reference
    // not defined: " + name, "getService() called for reference with multiplicity >1 :" +
    // name, or "Reference " + name + " not wired".
    virtual void* getService(const std::string& referenceName);
    // The proxies of a reference of any multiplicity; throws as getService except for the
    // multiplicity.
    virtual std::list<void*> getServices(const std::string& referenceName);
    // The component's property values (one property per declared property).
    virtual commonj::sdo::DataObjectPtr getProperties();
    // The data factory of the composite that holds the component.
    virtual commonj::sdo::RefCountingPointer<commonj::sdo::DataFactory> getDataFactory();
    virtual ~ComponentContext();

private:
    ComponentContext* impl;
};

} // namespace sca
} // namespace osoa

#endif
