// Composite: components, includes, wire resolution and the composite's own type space.
#include "orvane/sca/model/Composite.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Binding.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Interface.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/model/WSDLDefinition.h"
#include "orvane/sca/model/Wire.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/util/Utils.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/HelperProvider.h"
#include "commonj/sdo/XMLHelper.h"
#include "commonj/sdo/XSDHelper.h"

#include <map>
#include <memory>
#include <utility>

namespace orvane {
namespace sca {
namespace model {

using commonj::sdo::DataFactoryPtr;
using commonj::sdo::HelperProvider;
using commonj::sdo::XMLHelperPtr;
using commonj::sdo::XSDHelperPtr;

namespace {

bool isSingleValued(ReferenceType::Multiplicity multiplicity) {
    return multiplicity == ReferenceType::ZERO_ONE || multiplicity == ReferenceType::ONE_ONE;
}

} // namespace

// Keeps the components, wires and WSDL definitions of one composite and connects the components.
// Added and included components share one map by name, addWire just queues a source and target,
// and resolveWires later looks both ends up in that map and configures the reference's binding
// with the service's binding, so components and bindings must be in place before it runs. The
// schema helper is created on demand, and the data factory and XML helper derive from it, so they
// share one set of types.
Composite::Composite(const std::string& name, const std::string& root)
    : ComponentType(nullptr, name), root(root) {}

Composite::~Composite() {
    while (!adoptedObjects.empty()) {
        adoptedObjects.pop_back();
    }
    for (Wire* wire : wires) {
        delete wire;
    }
    for (const auto& entry : wsdlDefinitions) {
        delete entry.second;
    }
    // Later composites may refer to earlier ones (implementation.composite): the last first.
    while (!adoptedComposites.empty()) {
        adoptedComposites.pop_back();
    }
}

void Composite::adoptComposite(std::unique_ptr<Composite> composite) {
    if (composite) {
        adoptedComposites.push_back(std::move(composite));
    }
}

template <class T>
void Composite::adopt(T* object) {
    // The most derived object's address: a binding offered as Binding and as ServiceBinding
    // is one object.
    if (object != nullptr && adoptedAddresses.insert(dynamic_cast<const void*>(object)).second) {
        adoptedObjects.push_back(std::shared_ptr<T>(object));
    }
}

void Composite::adoptComponentType(ComponentType* componentType) {
    if (componentType == nullptr || dynamic_cast<Composite*>(componentType) != nullptr) {
        return;
    }
    for (const auto& entry : componentType->getServiceTypes()) {
        adopt(entry.second->getInterface());
        adopt(entry.second->getCallbackInterface());
        adopt(entry.second);
        adopt(entry.second->getBinding());
    }
    for (const auto& entry : componentType->getReferenceTypes()) {
        adopt(entry.second->getInterface());
        adopt(entry.second->getCallbackInterface());
        adopt(entry.second);
        adopt(entry.second->getBinding());
    }
    adopt(componentType);
}

void Composite::adoptComponent(Component* component) {
    if (component == nullptr) {
        return;
    }
    adoptComponentType(component->getType());
    adopt(component);
    for (const auto& entry : component->getServices()) {
        adopt(entry.second);
        adopt(entry.second->getBinding());
    }
    for (const auto& entry : component->getReferences()) {
        adopt(entry.second);
        adopt(entry.second->getBinding());
    }
}

void Composite::addComponent(Component* component) {
    TraceScope trace("Composite::addComponent");
    if (component == nullptr) {
        return;
    }
    components[component->getName()] = component;
}

Component* Composite::findComponent(const std::string& name) {
    TraceScope trace("Composite::findComponent");
    const auto found = components.find(name);
    return found != components.end() ? found->second : nullptr;
}

Service* Composite::findComponentService(const std::string& name) {
    TraceScope trace("Composite::findComponentService");
    std::string componentName, serviceName;
    Utils::tokeniseUri(name, componentName, serviceName);
    Component* component = findComponent(componentName);
    return component != nullptr ? component->findService(serviceName) : nullptr;
}

void Composite::addInclude(Composite* composite) {
    TraceScope trace("Composite::addInclude");
    if (composite == nullptr) {
        return;
    }
    includes.push_back(composite);
    // This is a snapshot of shared pointers: with A and B here and A and C included, the map ends
    // with B, C and the included A, and components added to the included composite later do not
    // appear.
    for (const auto& entry : composite->components) {
        components[entry.first] = entry.second;
    }
}

void Composite::addWire(const std::string& source, const std::string& target) {
    TraceScope trace("Composite::addWire");
    wires.push_back(new Wire(source, target));
}

void Composite::resolveWires() {
    TraceScope trace("Composite::resolveWires");
    // The first wire of each single-valued reference with its target: a second wire to another
    // service would silently replace it.
    std::map<const Reference*, std::pair<const Wire*, const Service*>> singleWires;
    for (const Wire* wire : wires) {
        Service* target = findComponentService(wire->getTarget());
        if (target == nullptr) {
            Logger::logArgs(0, "Composite::resolveWires: Wire target %s not found",
                            wire->getTarget().c_str());
            continue;
        }
        Component* source = findComponent(wire->getSourceComponent());
        if (source == nullptr) {
            Logger::logArgs(0, "Composite::resolveWires: Wire source %s not found",
                            wire->getSourceComponent().c_str());
            continue;
        }
        Reference* reference = source->findReference(wire->getSourceReference());
        if (reference == nullptr) {
            Logger::logArgs(0, "Composite::resolveWires: Wire source reference %s not found",
                            wire->getSourceReference().c_str());
            continue;
        }
        if (reference->getBinding() == nullptr) {
            Logger::logArgs(0, "Composite::resolveWires: Wire source reference %s has no binding",
                            wire->getSourceReference().c_str());
            continue;
        }
        if (target->getBinding() == nullptr) {
            Logger::logArgs(0, "Composite::resolveWires: Wire target %s has no binding",
                            wire->getTarget().c_str());
            continue;
        }
        if (isSingleValued(reference->getType()->getMultiplicity())) {
            const auto first = singleWires.emplace(reference, std::make_pair(wire, target)).first;
            if (first->second.second != target) {
                // A composite service's one reference has no name of its own.
                const std::string wired =
                    wire->getSourceReference().empty()
                        ? wire->getSourceComponent()
                        : wire->getSourceComponent() + "/" + wire->getSourceReference();
                const std::string message = "Duplicate wire for reference: " + wired +
                                            " (one target allowed): " +
                                            first->second.first->getTarget() + " and " +
                                            wire->getTarget();
                throw SystemConfigurationException(message.c_str());
            }
        }
        reference->getBinding()->configure(target->getBinding());
    }
}

XSDHelperPtr Composite::getXSDHelper() {
    if (!xsdHelperMade.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(helpersMutex);
        if (!xsdHelper) {
            xsdHelper = HelperProvider::getXSDHelper();
            xsdHelperMade.store(true, std::memory_order_release);
        }
    }
    return xsdHelper;
}

XMLHelperPtr Composite::getXMLHelper() {
    if (!xmlHelperMade.load(std::memory_order_acquire)) {
        DataFactoryPtr factory = getDataFactory();
        std::lock_guard<std::mutex> lock(helpersMutex);
        if (!xmlHelper) {
            xmlHelper = HelperProvider::getXMLHelper(factory);
            xmlHelperMade.store(true, std::memory_order_release);
        }
    }
    return xmlHelper;
}

DataFactoryPtr Composite::getDataFactory() {
    return getXSDHelper()->getDataFactory();
}

void Composite::addWSDLDefinition(commonj::sdo::DataObjectPtr wsdlModel,
                                  const std::string& fileName) {
    TraceScope trace("Composite::addWSDLDefinition");
    std::unique_ptr<WSDLDefinition> definition(new WSDLDefinition(wsdlModel, fileName));
    definition->setImportedDefinitions(
        [this](const std::string& wsdlNamespace) { return findWSDLDefinition(wsdlNamespace); });
    WSDLDefinition*& entry = wsdlDefinitions[definition->getNamespace()];
    delete entry;
    entry = definition.release();
}

WSDLDefinition* Composite::findWSDLDefinition(const std::string& wsdlNamespace) {
    TraceScope trace("Composite::findWSDLDefinition");
    const auto found = wsdlDefinitions.find(wsdlNamespace);
    return found != wsdlDefinitions.end() ? found->second : nullptr;
}

} // namespace model
} // namespace sca
} // namespace orvane
