// ComponentType: the service, reference and property types an implementation declares.
#ifndef ORVANE_SCA_MODEL_COMPONENTTYPE_H
#define ORVANE_SCA_MODEL_COMPONENTTYPE_H

#include "commonj/sdo/RefCountingPointer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace orvane {
namespace sca {
namespace model {

class Component;
class Composite;
class ReferenceType;
class ServiceType;

// Implementation extensions derive from it and override initializeComponent to attach their
// bindings. The maps hold pointers that are not owned; the property data factory is.
class ComponentType {
public:
    // The composite that defines the type; null for a composite itself.
    ComponentType(Composite* composite, const std::string& name);
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;
    virtual ~ComponentType();

    // Files the type under its name, replacing (not deleting) an earlier one;
    // null is ignored.
    virtual void addServiceType(ServiceType* serviceType);
    // An empty name selects the only service type of a type that has exactly one; otherwise
    // the one filed under the name, or null. Never adds an entry.
    virtual ServiceType* findServiceType(const std::string& name);
    // Files the type under its name, replacing (not deleting) an earlier one;
    // null is ignored.
    virtual void addReferenceType(ReferenceType* referenceType);
    // The one filed under the name, or null. Never adds an entry.
    virtual ReferenceType* findReferenceType(const std::string& name);

    // Declares a property of the "Properties" type in "org/osoa/sca" of the property data
    // factory. The type is "namespace URI#local name"; XML Schema types map to the built-in
    // types. A type of another namespace that the factory lacks is copied, with the types it
    // uses, from the composite's data factory (the application's schemas) when that has it.
    // The default may be null (no default); a default of a type the factory does not know, or
    // that is not a data type, is ignored.
    virtual void addPropertyType(const std::string& name, const std::string& type, bool many,
                                 commonj::sdo::DataObjectPtr* defaultValue);
    // The type's own data factory, created with the "Properties" type on first call; made once
    // when several threads ask first.
    virtual commonj::sdo::DataFactoryPtr getPropertyDataFactory();

    // Gives the component one Service per service type, then one Reference per reference
    // type, each in name order, without bindings. Overrides call this first.
    virtual void initializeComponent(Component* component);

    const std::string& getName() const { return name; }
    Composite* getComposite() const { return composite; }
    const std::map<std::string, ServiceType*>& getServiceTypes() const { return serviceTypes; }
    const std::map<std::string, ReferenceType*>& getReferenceTypes() const {
        return referenceTypes;
    }

    // URI and name of the type that holds a component's property values.
    static const char* const propertiesTypeUri;
    static const char* const propertiesTypeName;

private:
    std::string name;
    Composite* composite;
    std::map<std::string, ServiceType*> serviceTypes;
    std::map<std::string, ReferenceType*> referenceTypes;
    commonj::sdo::DataFactoryPtr propertyDataFactory;
    std::atomic<bool> propertyDataFactoryMade{false};
    std::mutex propertyDataFactoryMutex;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
