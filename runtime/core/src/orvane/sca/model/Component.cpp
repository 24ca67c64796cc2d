// Component: services, references and property values of a component.
#include "orvane/sca/model/Component.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/Type.h"

#include <vector>

namespace orvane {
namespace sca {
namespace model {

using commonj::sdo::DataObjectPtr;

namespace {

// Copies the content of an element read without its type (open content, by name) into a new
// object of the type: each property of the type takes the source's value of that name.
void fillFromContent(const DataObjectPtr& target, const DataObjectPtr& source,
                     commonj::sdo::DataFactory& factory);

// The text of an item of open content: a value, or the text of an element.
std::string itemText(commonj::sdo::DataObjectList& items, unsigned int index) {
    DataObjectPtr element = items.getDataObject(index);
    return element ? element->getString("") : std::string();
}

void copyProperty(const DataObjectPtr& target, const commonj::sdo::Property& property,
                  const DataObjectPtr& source, const commonj::sdo::Property& from,
                  commonj::sdo::DataFactory& factory) {
    const bool elements = !from.getType().isDataType();
    std::vector<DataObjectPtr> children;
    std::vector<std::string> texts;
    if (from.isMany()) {
        commonj::sdo::DataObjectList& items = source->getList(from);
        for (unsigned int i = 0; i < items.size(); ++i) {
            if (elements) {
                children.push_back(items.getDataObject(i));
                texts.push_back(itemText(items, i));
            } else {
                texts.push_back(items.getString(i));
            }
        }
    } else if (elements) {
        children.push_back(source->getDataObject(from));
        texts.push_back(children.back() ? children.back()->getString("") : std::string());
    } else {
        texts.push_back(source->getString(from));
    }

    const commonj::sdo::Type& type = property.getType();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (type.isDataType()) {
            if (property.isMany()) {
                target->getList(property).append(texts[i]);
            } else {
                target->setString(property, texts[i]);
            }
            continue;
        }
        if (i >= children.size() || !children[i]) {
            continue;
        }
        DataObjectPtr child = factory.create(type);
        fillFromContent(child, children[i], factory);
        if (property.isMany()) {
            target->getList(property).append(child);
        } else {
            target->setDataObject(property, child);
        }
    }
}

// Content the type has no place for would be dropped without a word: a child element it does
// not declare, or text beside (or instead of) its elements.
void refuseUndeclaredContent(const commonj::sdo::Type& type, const DataObjectPtr& source) {
    commonj::sdo::SequencePtr content = source->getSequence();
    if (!content) {
        return;
    }
    const std::string typeName = std::string(type.getURI()) + "#" + type.getName();
    for (unsigned int i = 0; i < content->size(); ++i) {
        if (content->isText(i)) {
            const std::string text = content->getText(i);
            if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
                throw commonj::sdo::SDOUnsupportedOperationException(
                    "Text \"" + text + "\" has no place in type " + typeName);
            }
        } else if (content->getProperty(i).getXMLInfo().kind ==
                       commonj::sdo::PropertyXMLInfo::Element &&
                   type.findProperty(content->getProperty(i).getNameString()) == nullptr) {
            throw commonj::sdo::SDOPropertyNotFoundException(
                "Element <" + content->getProperty(i).getNameString() +
                "> is not declared in type " + typeName);
        }
    }
}

void fillFromContent(const DataObjectPtr& target, const DataObjectPtr& source,
                     commonj::sdo::DataFactory& factory) {
    refuseUndeclaredContent(target->getType(), source);
    const commonj::sdo::PropertyList properties = target->getType().getProperties();
    for (unsigned int i = 0; i < properties.size(); ++i) {
        const commonj::sdo::Property* from =
            source->findInstanceProperty(properties[i].getNameString());
        if (from != nullptr && source->isSet(*from)) {
            copyProperty(target, properties[i], source, *from, factory);
        }
    }
}

// The value a complex property takes: the data object itself when it is of the property's type
// (or the property takes any data object); else a new object of the property's type made from
// the element's content.
DataObjectPtr valueOfType(const commonj::sdo::Property& property, const DataObjectPtr& value,
                          commonj::sdo::DataFactory& factory) {
    const commonj::sdo::Type& type = property.getType();
    if (!value || value->getType().equals(type) || value->getType().derivesFrom(type) ||
        (std::string(type.getURI()) == commonj::sdo::Type::SDOTypeNamespaceURI &&
         std::string(type.getName()) == "DataObject")) {
        return value;
    }
    DataObjectPtr made = factory.create(type);
    fillFromContent(made, value, factory);
    return made;
}

} // namespace

// Holds the services, references and property values of one component. Construction stores the
// type and then lets it call back through addService and addReference, which fill the maps that
// the find methods read. Property values live in one data object, which getProperties creates on
// demand from the type's factory and setProperty writes to after checking that the property is
// declared. A component without a type starts with empty maps and rejects every property.
Component::Component(Composite* composite, const std::string& name, ComponentType* type)
    : name(name), composite(composite), type(type) {
    TraceScope trace("Component::constructor");
    Logger::logArgs(3, "Component::constructor: Component name: %s", name.c_str());
    if (type != nullptr) {
        type->initializeComponent(this);
    }
}

Component::~Component() = default;

void Component::addService(Service* service) {
    TraceScope trace("Component::addService");
    if (service == nullptr) {
        return;
    }
    services[service->getType()->getName()] = service;
}

Service* Component::findService(const std::string& serviceName) {
    TraceScope trace("Component::findService");
    if (serviceName.empty() && services.size() == 1) {
        return services.begin()->second;
    }
    auto found = services.find(serviceName);
    // An unnamed service is the fallback for any unmatched name: with services "" and "A", asking
    // for "B" yields the unnamed one.
    if (found == services.end()) {
        found = services.find(std::string());
    }
    return found != services.end() ? found->second : nullptr;
}

void Component::addReference(Reference* reference) {
    TraceScope trace("Component::addReference");
    if (reference == nullptr) {
        return;
    }
    references[reference->getType()->getName()] = reference;
}

Reference* Component::findReference(const std::string& referenceName) {
    TraceScope trace("Component::findReference");
    const auto found = references.find(referenceName);
    return found != references.end() ? found->second : nullptr;
}

DataObjectPtr Component::getProperties() {
    TraceScope trace("Component::getProperties");
    if (!propertiesMade.load(std::memory_order_acquire) && type != nullptr) {
        std::lock_guard<std::mutex> lock(propertiesMutex);
        if (!properties) {
            properties = type->getPropertyDataFactory()->create(ComponentType::propertiesTypeUri,
                                                                ComponentType::propertiesTypeName);
            propertiesMade.store(true, std::memory_order_release);
        }
    }
    return properties;
}

void Component::setProperty(const std::string& propertyName, DataObjectPtr value) {
    TraceScope trace("Component::setProperty");
    DataObjectPtr values = getProperties();
    const commonj::sdo::Property* property =
        values ? values->findInstanceProperty(propertyName) : nullptr;
    if (property == nullptr) {
        const std::string message = "Undefined property: " + propertyName;
        throw SystemConfigurationException(message.c_str());
    }
    if (!property->getType().isDataType()) {
        if (!value && property->isMany()) {
            const std::string message = "No value for property: " + propertyName;
            throw SystemConfigurationException(message.c_str());
        }
        DataObjectPtr typed = valueOfType(*property, value, *type->getPropertyDataFactory());
        // Each value of a many-valued property is one more item of its list.
        if (property->isMany()) {
            values->getList(*property).append(typed);
        } else {
            values->setDataObject(*property, typed);
        }
        return;
    }
    if (!value) {
        const std::string message = "No value for property: " + propertyName;
        throw SystemConfigurationException(message.c_str());
    }
    if (property->isMany()) {
        values->getList(*property).append(value->getString(""));
    } else {
        values->setString(*property, value->getString(""));
    }
}

} // namespace model
} // namespace sca
} // namespace orvane
