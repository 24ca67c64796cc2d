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

namespace orvane {
namespace sca {
namespace model {

using commonj::sdo::DataObjectPtr;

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
        values->setDataObject(*property, value);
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
