// Component: an instance of a component type, with its services, references and properties.
#ifndef ORVANE_SCA_MODEL_COMPONENT_H
#define ORVANE_SCA_MODEL_COMPONENT_H

#include "commonj/sdo/RefCountingPointer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace orvane {
namespace sca {
namespace model {

class ComponentType;
class Composite;
class Reference;
class Service;

// The maps hold pointers that are not owned; the properties data object is.
class Component {
public:
    // Calls type->initializeComponent(this) (virtually), which creates the services and
    // references.
    Component(Composite* composite, const std::string& name, ComponentType* type);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    const std::string& getName() const { return name; }
    Composite* getComposite() const { return composite; }
    ComponentType* getType() const { return type; }

    // Files the service under its type's name, replacing (not deleting) an earlier one;
    // null is ignored.
    void addService(Service* service);
    // An empty name selects the only service of a component that has exactly one; then the
    // service filed under the name; then the one filed under the empty name; else null.
    // Never adds an entry.
    Service* findService(const std::string& name);
    const std::map<std::string, Service*>& getServices() const { return services; }

    // Files the reference under its type's name, replacing (not deleting) an earlier one;
    // null is ignored.
    void addReference(Reference* reference);
    // The one filed under the name, or null. Never adds an entry.
    Reference* findReference(const std::string& name);
    const std::map<std::string, Reference*>& getReferences() const { return references; }

    // The component's "Properties" data object, created in the type's property data factory
    // on first call (once, also when several threads ask first); every call returns the same
    // object. Null for a component without a type.
    commonj::sdo::DataObjectPtr getProperties();
    // A data-type property gets the value's text; a complex one gets the data object itself
    // when it is of the property's type (or the property takes any data object), else a new
    // object of the property's type filled from the value's content by name. A many-valued
    // property appends each value to its list. Throws SystemConfigurationException "Undefined property: "
    // + name when the type declares no such property (or the component has no type), and
    // "No value for property: " + name for a null value of a data-type or many-valued
    // property.
    void setProperty(const std::string& name, commonj::sdo::DataObjectPtr value);

private:
    std::string name;
    Composite* composite;
    ComponentType* type;
    std::map<std::string, Service*> services;
    std::map<std::string, Reference*> references;
    commonj::sdo::DataObjectPtr properties;
    std::atomic<bool> propertiesMade{false};
    std::mutex propertiesMutex;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
