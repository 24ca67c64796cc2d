// AssemblyBuilder: loads the application through the runtime and describes what it became.
#include "AssemblyBuilder.h"

#include "ProblemLog.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Binding.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeReference.h"
#include "orvane/sca/model/CompositeService.h"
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

#include "commonj/sdo/SDO.h"

#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace orvane {
namespace tools {

namespace {

using namespace orvane::sca;
using commonj::sdo::DataObjectPtr;
using commonj::sdo::SDORuntimeException;

std::string environment(const char* first, const char* second = nullptr) {
    if (const char* value = std::getenv(first)) {
        return value;
    }
    if (second != nullptr) {
        if (const char* value = std::getenv(second)) {
            return value;
        }
    }
    return "";
}

// The name part of a type key ("namespace#Name").
std::string kindOf(const std::string& key) {
    const auto hash = key.rfind('#');
    return hash == std::string::npos ? key : key.substr(hash + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

const char* multiplicityText(model::ReferenceType::Multiplicity multiplicity) {
    switch (multiplicity) {
    case model::ReferenceType::ZERO_ONE:
        return "0..1";
    case model::ReferenceType::ONE_ONE:
        return "1..1";
    case model::ReferenceType::ZERO_MANY:
        return "0..n";
    case model::ReferenceType::ONE_MANY:
        return "1..n";
    case model::ReferenceType::UNSET_MULTIPLICITY:
        return "unset";
    }
    return "unset";
}

// The component services the composite's wires connect the reference to (the model keeps
// wires by name; each is resolved as the runtime resolves it).
std::vector<WireTarget> targetsOf(model::Composite* composite, const std::string& component,
                                  const std::string& reference) {
    std::vector<WireTarget> targets;
    for (const model::Wire* wire : composite->getWires()) {
        if (wire->getSourceComponent() != component || wire->getSourceReference() != reference) {
            continue;
        }
        model::Service* service = composite->findComponentService(wire->getTarget());
        if (service == nullptr) {
            continue;
        }
        WireTarget target;
        target.component = service->getComponent()->getName();
        if (dynamic_cast<model::CompositeReference*>(service->getComponent()) != nullptr) {
            target.compositeReference = true;
        } else {
            target.service = service->getType()->getName();
        }
        targets.push_back(target);
    }
    return targets;
}

// A value of a data-object property as text: the text of a data type, else its type.
std::string valueText(const commonj::sdo::Type& type, const char* text,
                      const DataObjectPtr& object) {
    if (type.isDataType()) {
        return text != nullptr ? text : "";
    }
    if (!object) {
        return "(null)";
    }
    return std::string("data object ") + object->getType().getURI() + "#" +
           object->getType().getName();
}

std::vector<PropertyEntry> propertiesOf(model::Component* component,
                                        const ApplicationIndex& index,
                                        const IndexedElement* element) {
    std::set<std::string> setInComposite;
    for (const IndexedElement* child : index.childrenOf(element)) {
        if (child->element == "property") {
            setInComposite.insert(child->name);
        }
    }
    std::vector<PropertyEntry> entries;
    DataObjectPtr properties = component->getProperties();
    if (!properties) {
        return entries;
    }
    for (const commonj::sdo::Property& property : properties->getInstanceProperties()) {
        PropertyEntry entry;
        entry.name = property.getName();
        entry.type = std::string(property.getType().getURI()) + "#" + property.getType().getName();
        try {
            if (property.isMany()) {
                commonj::sdo::DataObjectList& list = properties->getList(property);
                for (unsigned int i = 0; i < list.size(); ++i) {
                    const bool data = property.getType().isDataType();
                    entry.values.push_back(valueText(property.getType(),
                                                     data ? list.getCString(i) : nullptr,
                                                     data ? DataObjectPtr() : list.getDataObject(i)));
                }
            } else if (properties->isSet(property)) {
                const bool data = property.getType().isDataType();
                entry.values.push_back(valueText(property.getType(),
                                                 data ? properties->getCString(property) : nullptr,
                                                 data ? DataObjectPtr()
                                                      : properties->getDataObject(property)));
            }
        } catch (const SDORuntimeException& e) {
            entry.values.push_back(std::string("(unreadable: ") + e.getMessageText() + ")");
        }
        if (setInComposite.count(entry.name) != 0) {
            entry.source = "composite";
        } else if (entry.values.empty() && property.isDefaulted() && !property.isMany()) {
            // The component reads the type's default without the value being set.
            entry.values.push_back(property.getStringDefault());
            entry.source = "default";
        } else {
            entry.source = entry.values.empty() ? "not set" : "default";
        }
        entries.push_back(entry);
    }
    return entries;
}

const IndexedElement* childStartingWith(const ApplicationIndex& index,
                                        const IndexedElement* element, const std::string& prefix) {
    for (const IndexedElement* child : index.childrenOf(element)) {
        if (startsWith(child->element, prefix)) {
            return child;
        }
    }
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> attributesOf(const IndexedElement* element,
                                                              const std::string& leaveOut = "") {
    std::vector<std::pair<std::string, std::string>> attributes;
    if (element != nullptr) {
        for (const auto& attribute : element->attributes) {
            if (attribute.first != leaveOut) {
                attributes.push_back(attribute);
            }
        }
    }
    return attributes;
}

ComponentEntry componentOf(model::Component* component, const std::string& compositeName,
                           const ApplicationIndex& index) {
    ComponentEntry entry;
    entry.name = component->getName();
    const IndexedElement* element = index.findComponent(compositeName, entry.name);
    if (element != nullptr) {
        entry.file = index.shownPath(element->file);
        entry.line = element->line;
    }
    const IndexedElement* implementation = childStartingWith(index, element, "implementation.");
    if (auto* composite = dynamic_cast<model::Composite*>(component->getType())) {
        entry.implementation = "composite";
        entry.implementationAttributes.push_back({"name", composite->getName()});
    } else if (implementation != nullptr) {
        entry.implementation = implementation->element.substr(std::string("implementation.").size());
        entry.implementationAttributes = attributesOf(implementation, "scope");
        if (entry.implementation == "cpp" || entry.implementation == "python") {
            const auto scope = implementation->attributes.find("scope");
            entry.scope = scope != implementation->attributes.end() && scope->second == "composite"
                              ? "composite"
                              : "stateless";
        }
    }
    for (const auto& named : component->getServices()) {
        model::Service* service = named.second;
        ServiceEntry serviceEntry;
        serviceEntry.name = service->getType()->getName();
        if (model::Interface* interface = service->getType()->getInterface()) {
            serviceEntry.interface = kindOf(interface->getInterfaceType());
        }
        if (service->getBinding() != nullptr) {
            serviceEntry.binding = kindOf(service->getBinding()->getType());
        }
        entry.services.push_back(serviceEntry);
    }
    for (const auto& named : component->getReferences()) {
        model::Reference* reference = named.second;
        ReferenceEntry referenceEntry;
        referenceEntry.name = reference->getType()->getName();
        referenceEntry.multiplicity = multiplicityText(reference->getType()->getMultiplicity());
        if (reference->getBinding() != nullptr) {
            referenceEntry.binding = kindOf(reference->getBinding()->getType());
        }
        referenceEntry.targets =
            targetsOf(component->getComposite(), entry.name, referenceEntry.name);
        entry.references.push_back(referenceEntry);
    }
    entry.properties = propertiesOf(component, index, element);
    return entry;
}

// "namespace#wsdl.endpoint(Service/Port)" or "namespace#wsdl.interface(PortType)": the
// namespace and the text in parentheses.
bool splitWsdlPointer(const std::string& text, const std::string& function, std::string& uri,
                      std::string& inside) {
    const auto hash = text.find('#');
    const std::string call = "wsdl." + function + "(";
    if (hash == std::string::npos || text.compare(hash + 1, call.size(), call) != 0 ||
        text.back() != ')') {
        return false;
    }
    uri = text.substr(0, hash);
    const auto start = hash + 1 + call.size();
    inside = text.substr(start, text.size() - 1 - start);
    return true;
}

std::string localName(const char* qname) {
    const std::string text = qname != nullptr ? qname : "";
    const auto colon = text.rfind(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

DataObjectPtr namedIn(const DataObjectPtr& parent, const char* list, const std::string& name) {
    commonj::sdo::DataObjectList& items = parent->getList(list);
    for (unsigned int i = 0; i < items.size(); ++i) {
        DataObjectPtr item = items.getDataObject(i);
        if (item && item->isSet("name") && localName(item->getCString("name")) == name) {
            return item;
        }
    }
    return DataObjectPtr();
}

std::vector<std::string> operationNames(const DataObjectPtr& owner) {
    std::vector<std::string> names;
    commonj::sdo::DataObjectList& operations = owner->getList("operation");
    for (unsigned int i = 0; i < operations.size(); ++i) {
        DataObjectPtr operation = operations.getDataObject(i);
        if (operation && operation->isSet("name")) {
            names.push_back(operation->getCString("name"));
        }
    }
    return names;
}

// The operations of the WSDL port or port type that the binding's endpoint or the interface
// names; empty when the composite has no such WSDL.
std::vector<std::string> wsdlOperations(model::Composite* composite, const EndpointEntry& entry,
                                        const IndexedElement* interface) {
    std::string uri, inside;
    try {
        for (const auto& attribute : entry.bindingAttributes) {
            if (attribute.first == "endpoint" &&
                splitWsdlPointer(attribute.second, "endpoint", uri, inside)) {
                model::WSDLDefinition* definition = composite->findWSDLDefinition(uri);
                const auto slash = inside.find('/');
                if (definition == nullptr || slash == std::string::npos) {
                    return {};
                }
                DataObjectPtr root = definition->getWSDLModel();
                DataObjectPtr service = namedIn(root, "service", inside.substr(0, slash));
                DataObjectPtr port =
                    service ? namedIn(service, "port", inside.substr(slash + 1)) : DataObjectPtr();
                DataObjectPtr binding =
                    port && port->isSet("binding")
                        ? namedIn(root, "binding", localName(port->getCString("binding")))
                        : DataObjectPtr();
                return binding ? operationNames(binding) : std::vector<std::string>();
            }
        }
        if (interface != nullptr && interface->element == "interface.wsdl") {
            const auto text = interface->attributes.find("interface");
            if (text != interface->attributes.end() &&
                splitWsdlPointer(text->second, "interface", uri, inside)) {
                model::WSDLDefinition* definition = composite->findWSDLDefinition(uri);
                DataObjectPtr portType = definition != nullptr
                                             ? namedIn(definition->getWSDLModel(), "portType", inside)
                                             : DataObjectPtr();
                return portType ? operationNames(portType) : std::vector<std::string>();
            }
            return {};
        }
        // Without a WSDL namespace the SOAP service uses the default operations, in the
        // namespace of the composite service's name; a WSDL of that namespace (the one
        // orvane-cppgen writes) lists them.
        for (const auto& attribute : entry.bindingAttributes) {
            if (attribute.first == "endpoint" && attribute.second.find('#') != 0 &&
                !attribute.second.empty()) {
                return {};
            }
        }
        model::WSDLDefinition* definition = entry.binding == "binding.ws"
                                                ? composite->findWSDLDefinition(entry.name)
                                                : nullptr;
        if (definition != nullptr) {
            commonj::sdo::DataObjectList& portTypes = definition->getWSDLModel()->getList("portType");
            if (portTypes.size() > 0 && portTypes.getDataObject(0)) {
                return operationNames(portTypes.getDataObject(0));
            }
        }
    } catch (const SDORuntimeException&) {
        return {};
    }
    return {};
}

std::string addressOf(model::Composite* composite, const EndpointEntry& entry) {
    std::string uri, inside;
    for (const auto& attribute : entry.bindingAttributes) {
        if (attribute.first == "uri" && !attribute.second.empty()) {
            return attribute.second;
        }
    }
    for (const auto& attribute : entry.bindingAttributes) {
        if (attribute.first != "endpoint" || entry.operations.empty() ||
            !splitWsdlPointer(attribute.second, "endpoint", uri, inside)) {
            continue;
        }
        model::WSDLDefinition* definition = composite->findWSDLDefinition(uri);
        const auto slash = inside.find('/');
        if (definition == nullptr || slash == std::string::npos) {
            return "";
        }
        try {
            return definition
                ->findOperation(inside.substr(0, slash), inside.substr(slash + 1),
                                entry.operations.front())
                .getEndpoint();
        } catch (const OrvaneRuntimeException&) {
            return "";
        } catch (const SDORuntimeException&) {
            return "";
        }
    }
    return "";
}

EndpointEntry endpointOf(model::Composite* composite, model::Component* component,
                         const std::string& kind, const ApplicationIndex& index) {
    EndpointEntry entry;
    entry.name = component->getName();
    const IndexedFile* file = index.findComposite(composite->getName());
    const IndexedElement* element =
        file != nullptr ? index.findTopLevel(file->path, kind, entry.name) : nullptr;
    const IndexedElement* binding = childStartingWith(index, element, "binding.");
    const IndexedElement* interface = childStartingWith(index, element, "interface.");
    if (binding != nullptr) {
        entry.binding = binding->element;
        entry.bindingAttributes = attributesOf(binding);
    }
    if (interface != nullptr) {
        entry.interface = interface->element;
        for (const auto& attribute : interface->attributes) {
            entry.interface += " " + attribute.first + "=" + attribute.second;
        }
    }
    entry.operations = wsdlOperations(composite, entry, interface);
    if (entry.binding == "binding.ws") {
        entry.address = addressOf(composite, entry);
    }
    if (dynamic_cast<model::CompositeService*>(component) != nullptr) {
        entry.targets = targetsOf(composite, entry.name, "");
    }
    return entry;
}

CompositeEntry compositeOf(model::Composite* composite, const ApplicationIndex& index) {
    CompositeEntry entry;
    entry.name = composite->getName();
    entry.loaded = true;
    for (const auto& named : composite->getComponents()) {
        model::Component* component = named.second;
        if (component->getComposite() != composite) {
            continue;
        }
        if (dynamic_cast<model::CompositeService*>(component) != nullptr) {
            entry.services.push_back(endpointOf(composite, component, "service", index));
        } else if (dynamic_cast<model::CompositeReference*>(component) != nullptr) {
            entry.references.push_back(endpointOf(composite, component, "reference", index));
        } else {
            entry.components.push_back(componentOf(component, composite->getName(), index));
        }
    }
    return entry;
}

// Every composite reachable from the system: those it includes and, through components they
// implement, the composites below them.
void collectComposites(model::Composite* composite, std::map<std::string, model::Composite*>& found) {
    if (composite == nullptr || !found.emplace(composite->getName(), composite).second) {
        return;
    }
    for (const auto& named : composite->getComponents()) {
        collectComposites(dynamic_cast<model::Composite*>(named.second->getType()), found);
    }
}

// "Class::operation: text" and "Class::operation (detail): text" lose the prefix; the text is
// what a user reads.
// A log line without its "Class::function: " source; a source that names what it worked on,
// "Class::function (FILE): ", leaves "FILE: " for locateProblem.
std::string withoutSource(const std::string& line) {
    const auto scope = line.find("::");
    const auto colon = line.find(": ");
    if (scope != std::string::npos && colon != std::string::npos && scope < colon &&
        line.find(' ') >= scope) {
        const auto open = line.find(" (", scope);
        if (open != std::string::npos && open < colon && line[colon - 1] == ')') {
            return line.substr(open + 2, colon - 1 - (open + 2)) + line.substr(colon);
        }
        return line.substr(colon + 2);
    }
    return line;
}

// A Ruby component's attribute is a reference and a property at once; given a value, it is
// used as the property and needs no wire.
bool setAsRubyProperty(const ComponentEntry& component, const std::string& name) {
    if (component.implementation != "ruby") {
        return false;
    }
    for (const PropertyEntry& property : component.properties) {
        if (property.name == name && !property.values.empty()) {
            return true;
        }
    }
    return false;
}

// Checks that the loader leaves to run time: a reference that must be wired and is not.
void addUnwiredReferences(Assembly& assembly) {
    for (const CompositeEntry& composite : assembly.composites) {
        for (const ComponentEntry& component : composite.components) {
            for (const ReferenceEntry& reference : component.references) {
                if (reference.targets.empty() &&
                    (reference.multiplicity == "1..1" || reference.multiplicity == "1..n") &&
                    !setAsRubyProperty(component, reference.name)) {
                    Problem problem;
                    problem.file = component.file;
                    problem.line = component.line;
                    problem.kind = "error";
                    problem.message = "Reference " + reference.name + " of component " +
                                      component.name + " (multiplicity " + reference.multiplicity +
                                      ") is not wired";
                    assembly.problems.push_back(problem);
                }
            }
        }
    }
}

} // namespace

void locateProblem(const ApplicationIndex& index, Problem& problem) {
    const std::string& message = problem.message;
    std::string file;
    // A file the message names (the loader writes absolute paths), and its line.
    for (const IndexedFile& indexed : index.getFiles()) {
        const auto at = message.find(indexed.path);
        if (at != std::string::npos) {
            file = indexed.path;
            problem.file = indexed.shown;
            const std::string fileMark = indexed.path + ": ";
            if (message.compare(0, fileMark.size(), fileMark) == 0) {
                problem.message = message.substr(fileMark.size());
                // The element the message names: a property whose value the data-object
                // library refused, a reference or service of an unknown multiplicity.
                static const std::pair<const char*, const char*> marks[] = {
                    {"for property ", "property"},
                    {"of reference ", "reference"},
                    {"of service ", "service"}};
                for (const auto& mark : marks) {
                    const auto found = problem.message.find(mark.first);
                    if (found == std::string::npos) {
                        continue;
                    }
                    const auto start = found + std::string(mark.first).size();
                    const auto end = problem.message.find_first_of(" :", start);
                    const IndexedElement* element = index.findTopLevel(
                        indexed.path, mark.second, problem.message.substr(start, end - start));
                    problem.line = element != nullptr ? element->line : 0;
                    break;
                }
                return;
            }
            const std::string lineMark = indexed.path + ": line ";
            if (message.compare(at, lineMark.size(), lineMark) == 0) {
                problem.line = std::atol(message.c_str() + at + lineMark.size());
            }
            break;
        }
    }
    if (problem.line != 0) {
        return;
    }
    struct Pattern {
        const char* prefix;
        const char* stop;
        std::vector<std::string> kinds;
    };
    static const std::vector<Pattern> patterns = {
        {"No implementation for component: ", "", {"component"}},
        {"Invalid implementation for component: ", ":", {"component"}},
        {"Duplicate component name: ", " ", {"component"}},
        {"Composite not found: ", "", {"implementation.composite"}},
        {"Undefined reference: ", "", {"reference"}},
        {"Undefined property: ", "", {"property"}},
        {"No interface for: ", "", {"service", "reference"}},
        {"No binding for compositeService: ", ":", {"service"}},
        {"No binding for compositeReference: ", ":", {"reference"}},
        {", property ", ",", {"property"}},
    };
    for (const Pattern& pattern : patterns) {
        const auto at = message.find(pattern.prefix);
        if (at == std::string::npos) {
            continue;
        }
        const auto start = at + std::string(pattern.prefix).size();
        auto end = *pattern.stop != '\0' ? message.find(pattern.stop, start) : std::string::npos;
        const std::string name = message.substr(start, end == std::string::npos ? end : end - start);
        std::string owner;
        const std::string componentMark = "component ";
        const auto ownerAt = message.find("value: " + componentMark);
        if (ownerAt != std::string::npos) {
            const auto ownerStart = ownerAt + 7 + componentMark.size();
            owner = message.substr(ownerStart, message.find(',', ownerStart) - ownerStart);
        }
        const IndexedElement* element = index.find(pattern.kinds, name, owner);
        if (element != nullptr && (file.empty() || element->file == file)) {
            problem.file = index.shownPath(element->file);
            problem.line = element->line;
        }
        return;
    }
}

Assembly buildAssembly() {
    Assembly assembly;
    assembly.systemRoot = environment("ORVANE_SCACPP_ROOT", "ORVANE_SCACPP_SYSTEM_ROOT");
    assembly.systemPath = environment("ORVANE_SCACPP_PATH");
    ApplicationIndex index;
    index.scan(assembly.systemRoot);
    std::set<std::string> included;
    for (const IndexedFile& file : index.getFiles()) {
        if (file.composite && file.shown.find('/') == std::string::npos) {
            included.insert(file.root);
        }
    }
    index.scan(assembly.systemPath);

    auto* log = new ProblemLog();
    Logger::setLogWriter(log);
    std::vector<Problem> failures;
    model::Composite* system = nullptr;
    try {
        system = SCARuntime::getInstance()->getSystem();
    } catch (const OrvaneRuntimeException& e) {
        failures.push_back({"", 0, e.getEClassName(), e.getMessageText()});
    } catch (const SDORuntimeException& e) {
        failures.push_back({"", 0, e.getEClassName(), e.getMessageText()});
    }
    for (const std::string& line : log->takeErrors()) {
        assembly.problems.push_back({"", 0, "error", withoutSource(line)});
    }
    assembly.problems.insert(assembly.problems.end(), failures.begin(), failures.end());
    if (!assembly.problems.empty()) {
        index.indexComponentTypes();
    }
    for (Problem& problem : assembly.problems) {
        locateProblem(index, problem);
    }

    std::map<std::string, model::Composite*> reachable;
    if (system != nullptr) {
        assembly.loaded = true;
        for (model::Composite* composite : system->getIncludes()) {
            collectComposites(composite, reachable);
        }
    }
    std::set<std::string> listed;
    for (const IndexedFile& file : index.getFiles()) {
        if (!file.composite || file.root.empty() || !listed.insert(file.root).second) {
            continue;
        }
        const auto found = reachable.find(file.root);
        CompositeEntry entry = found != reachable.end() ? compositeOf(found->second, index)
                                                        : CompositeEntry();
        entry.name = file.root;
        entry.file = file.shown;
        entry.included = included.count(file.root) != 0;
        assembly.composites.push_back(entry);
    }
    if (assembly.loaded) {
        addUnwiredReferences(assembly);
    }
    return assembly;
}

} // namespace tools
} // namespace orvane
