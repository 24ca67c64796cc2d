// ComponentType: service and reference types, component initialisation and property types.
#include "orvane/sca/model/ComponentType.h"

#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/util/Utils.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Type.h"

namespace orvane {
namespace sca {
namespace model {

using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;

// Records what an implementation declares and turns it into objects for each component. Service
// and reference types go into maps keyed by name, and initializeComponent walks these maps to
// create a Service or Reference per entry, so types must be added before a component is
// constructed with this type. Properties take another path: addPropertyType translates the type
// name and declares the property in a data factory created on demand, and Component later creates
// its values object from that same factory.
const char* const ComponentType::propertiesTypeUri = "org/osoa/sca";
const char* const ComponentType::propertiesTypeName = "Properties";

namespace {

const char* const xmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

// The built-in type of an XML Schema type, tested in this order by exact comparison; any
// other name is a String.
const char* builtInTypeOf(const std::string& xmlSchemaType) {
    static const struct {
        const char* xmlSchemaType;
        const char* builtInType;
    } table[] = {
        {"string", "String"},
        {"anyType", "DataObject"},
        {"int", "Integer"},
        {"integer", "Integer"},
        {"negativeInteger", "Integer"},
        {"nonNegativeInteger", "Integer"},
        {"positiveInteger", "Integer"},
        {"nonPositiveInteger", "Integer"},
        {"unsignedLong", "Integer"},
        {"unsignedShort", "Integer"},
        {"unsignedInt", "Long"},
        {"long", "Long"},
        {"double", "Double"},
        {"short", "Short"},
        {"unsignedByte", "Short"},
        {"float", "Float"},
        {"boolean", "Boolean"},
        {"byte", "Byte"},
        {"base64Binary", "Bytes"},
        {"hexBinary", "Bytes"},
        {"anyURI", "URI"},
        {"QName", "URI"},
    };
    // Comparison is case-sensitive and covers the whole name: "int" gives Integer, while "Int" or
    // "date" reaches the String fallback below.
    for (const auto& entry : table) {
        if (xmlSchemaType == entry.xmlSchemaType) {
            return entry.builtInType;
        }
    }
    return "String";
}

// Defines the type in `into` as its own factory defines it, with the types it depends on (its
// base and the types of its properties); types `into` already knows are left as they are.
void copyType(const commonj::sdo::Type& type, DataFactory& into) {
    const std::string uri = type.getURI();
    const std::string name = type.getName();
    if (into.findType(uri, name) != nullptr) {
        return;
    }
    into.addType(uri, name, type.isSequencedType(), type.isOpenType(), type.isAbstractType(),
                 type.isDataType());
    into.setTypeXMLInfo(uri, name, type.getXMLInfo());
    if (const commonj::sdo::Type* base = type.getBaseType()) {
        copyType(*base, into);
        into.setBaseType(uri, name, base->getURI(), base->getName(), type.isRestriction());
    }
    const commonj::sdo::PropertyList properties = type.getProperties();
    for (unsigned int i = 0; i < properties.size(); ++i) {
        const commonj::sdo::Property& property = properties[i];
        if (!property.getContainingType().equals(type)) {
            continue; // inherited from the base, which has it already
        }
        const commonj::sdo::Type& propertyType = property.getType();
        copyType(propertyType, into);
        into.addPropertyToType(uri, name, property.getName(), propertyType.getURI(),
                               propertyType.getName(), property.isMany(), property.isReadOnly(),
                               property.isContainment());
        into.setPropertyXMLInfo(uri, name, property.getName(), property.getXMLInfo());
        if (property.isDefaulted() && propertyType.isDataType() && !property.isMany()) {
            into.setDefault(uri, name, property.getName(), property.getStringDefault());
        }
    }
}

// An empty name selects the only entry of a map with exactly one; otherwise the entry filed
// under the name, or null. Never adds an entry.
template <class T>
T* findByName(const std::map<std::string, T*>& entries, const std::string& name) {
    // With a single entry "A", an empty name returns that entry; with "A" and "B" it is looked up
    // literally and gives null.
    if (name.empty() && entries.size() == 1) {
        return entries.begin()->second;
    }
    const auto found = entries.find(name);
    return found != entries.end() ? found->second : nullptr;
}

} // namespace

ComponentType::ComponentType(Composite* composite, const std::string& name)
    : name(name), composite(composite) {}

ComponentType::~ComponentType() = default;

void ComponentType::addServiceType(ServiceType* serviceType) {
    TraceScope trace("ComponentType::addServiceType");
    if (serviceType == nullptr) {
        return;
    }
    serviceTypes[serviceType->getName()] = serviceType;
}

ServiceType* ComponentType::findServiceType(const std::string& serviceTypeName) {
    return findByName(serviceTypes, serviceTypeName);
}

void ComponentType::addReferenceType(ReferenceType* referenceType) {
    TraceScope trace("ComponentType::addReferenceType");
    if (referenceType == nullptr) {
        return;
    }
    referenceTypes[referenceType->getName()] = referenceType;
}

ReferenceType* ComponentType::findReferenceType(const std::string& referenceTypeName) {
    // An empty name gets no shortcut here, unlike in findServiceType: it matches just a reference
    // type filed under the empty name.
    const auto found = referenceTypes.find(referenceTypeName);
    return found != referenceTypes.end() ? found->second : nullptr;
}

// Runs inside Component's constructor through a virtual call, so an override receives a component
// whose name, composite and type are set but whose maps stay empty until this base version has
// run.
void ComponentType::initializeComponent(Component* component) {
    TraceScope trace("ComponentType::initializeComponent");
    for (const auto& entry : serviceTypes) {
        component->addService(new Service(component, entry.second));
    }
    for (const auto& entry : referenceTypes) {
        component->addReference(new Reference(component, entry.second));
    }
}

DataFactoryPtr ComponentType::getPropertyDataFactory() {
    if (!propertyDataFactoryMade.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(propertyDataFactoryMutex);
        if (!propertyDataFactory) {
            DataFactoryPtr factory = DataFactory::getDataFactory();
            factory->addType(propertiesTypeUri, propertiesTypeName);
            propertyDataFactory = factory;
            propertyDataFactoryMade.store(true, std::memory_order_release);
        }
    }
    return propertyDataFactory;
}

void ComponentType::addPropertyType(const std::string& propertyName, const std::string& type,
                                    bool many, DataObjectPtr* defaultValue) {
    TraceScope trace("ComponentType::addPropertyType");
    DataFactoryPtr factory = getPropertyDataFactory();
    std::string typeUri, typeName;
    Utils::tokeniseQName(type, typeUri, typeName);
    if (typeUri == xmlSchemaNamespace) {
        typeUri = commonj::sdo::Type::SDOTypeNamespaceURI;
        typeName = builtInTypeOf(typeName);
    } else if (factory->findType(typeUri, typeName) == nullptr && composite != nullptr) {
        // A type of the application's schemas, which the composite's factory holds.
        if (const commonj::sdo::Type* own =
                composite->getDataFactory()->findType(typeUri, typeName)) {
            copyType(*own, *factory);
        }
    }
    factory->addPropertyToType(propertiesTypeUri, propertiesTypeName, propertyName, typeUri,
                               typeName, many, false, true);

    // A pointer to a null data object carries no default.
    if (defaultValue == nullptr || !*defaultValue) {
        return;
    }
    const commonj::sdo::Type* propertyType = factory->findType(typeUri, typeName);
    if (propertyType == nullptr || !propertyType->isDataType()) {
        return;
    }
    factory->setDefault(propertiesTypeUri, propertiesTypeName, propertyName,
                        (*defaultValue)->getString(""));
}

} // namespace model
} // namespace sca
} // namespace orvane
