// ModelLoader: the two passes over composite files and the reading of their other files.
#include "orvane/sca/model/ModelLoader.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/extension/ImplementationExtension.h"
#include "orvane/sca/extension/InterfaceExtension.h"
#include "orvane/sca/extension/ReferenceBindingExtension.h"
#include "orvane/sca/extension/ServiceBindingExtension.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeReference.h"
#include "orvane/sca/model/CompositeService.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/ScaNamespace.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/model/WSDLInterface.h"
#include "orvane/sca/model/WSDLTypes.h"
#include "orvane/sca/util/Files.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"
#include "orvane/sca/util/Utils.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/HelperProvider.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/XMLDocument.h"
#include "commonj/sdo/XMLHelper.h"
#include "commonj/sdo/XSDHelper.h"

#include <memory>
#include <set>
#include <vector>

namespace orvane {
namespace sca {
namespace model {

using commonj::sdo::DataObjectList;
using commonj::sdo::DataObjectPtr;
using commonj::sdo::HelperProvider;
using commonj::sdo::SDORuntimeException;
using commonj::sdo::XMLDocumentPtr;
using commonj::sdo::XMLHelperPtr;
using commonj::sdo::XSDHelperPtr;

namespace {

// Reads composite files into model objects in two passes and joins the result into the system
// composite. Pass 1 maps a composite's services, references and wires, registers it by name and
// loads its schemas and WSDL. Pass 2 maps the components, which may name another registered
// composite as their implementation, so it starts only when pass 1 is done for the whole path.
// Maps keyed by composite name or file name carry the state between the passes. Elements without a
// name are logged and skipped, while unsupported implementation or binding types and unknown
// composites throw a configuration error that ends the load.
const std::string compositeKey = std::string(scaNamespace) + "#Composite";
// Marks a component whose implementation is another composite, which addComponent finds by name
// instead of asking an extension.
const std::string scaImplementationKey = std::string(scaNamespace) + "#SCAImplementation";

// The namespace URI of the object's type, "#" and the type's name.
std::string typeKey(const DataObjectPtr& object) {
    // The result has the same form as the constants above and the keys used to look up extensions,
    // so a type must match in both namespace and name.
    const commonj::sdo::Type& type = object->getType();
    return std::string(type.getURI()) + "#" + type.getName();
}

// Tests only that the path is set, so an empty text still counts as present: an element with
// name="" passes the name checks and goes on with an empty name.
bool hasText(const DataObjectPtr& object, const char* path) {
    return object->isSet(path);
}

// The text at path, empty when it is not set.
std::string textAt(const DataObjectPtr& object, const char* path) {
    if (!object->isSet(path)) {
        return "";
    }
    // A null becomes an empty string because building a std::string from a null pointer is
    // undefined.
    const char* text = object->getCString(path);
    return text != nullptr ? text : "";
}

// Calls visit for each non-empty directory of a ";"-separated list, in order.
template <class Visit>
void forEachDirectory(const std::string& directories, Visit visit) {
    std::string rest = directories;
    // Each round takes off the part before the next separator and goes on with the remainder. For
    // "/a;;/b" it visits "/a", passes over the empty part and then visits "/b".
    while (!rest.empty()) {
        std::string directory, remainder;
        Utils::tokeniseString(";", rest, directory, remainder);
        if (!directory.empty()) {
            visit(directory);
        }
        rest = remainder;
    }
}

// Serves both as the path to open and as the key of loadedFiles. loadCompositeFile and loadSystem
// must build the name the same way, or loadSystem would not find what was loaded.
std::string fullName(const File& entry) {
    return entry.getDirectory() + "/" + entry.getFileName();
}

// The element's multiplicity; a text that is none of the four is logged at level 0 (a typo
// such as "0..N" would otherwise pass unseen), naming the function, file and element.
ReferenceType::Multiplicity multiplicityOf(const DataObjectPtr& element, const char* function,
                                           const char* kind, const std::string& fileName) {
    if (!hasText(element, "multiplicity")) {
        return ReferenceType::ONE_ONE;
    }
    const std::string text = textAt(element, "multiplicity");
    const ReferenceType::Multiplicity multiplicity = ReferenceType::parseMultiplicity(text);
    if (multiplicity == ReferenceType::UNSET_MULTIPLICITY) {
        Logger::logArgs(0,
                        "%s (%s): Unknown multiplicity \"%s\" of %s %s: it counts as unset; "
                        "the multiplicities are 0..1, 1..1, 0..n and 1..n",
                        function, fileName.c_str(), text.c_str(), kind,
                        textAt(element, "name").c_str());
    }
    return multiplicity;
}

// The file a component type's services, references and properties are read from, beside the
// composite's files.
std::string componentTypeFile(const Composite* composite, const ComponentType* componentType) {
    // With the composite root "/sys/calc" and a component type named "Adder" the result is
    // "/sys/calc/Adder.componentType". Without a composite the name has no directory in front.
    const std::string root = composite != nullptr ? composite->getRoot() + "/" : "";
    return root + componentType->getName() + ".componentType";
}

// Marked noreturn so that callers can check a pointer, call this and then use the pointer without
// an else branch.
[[noreturn]] void configurationError(const std::string& message) {
    throw SystemConfigurationException(message.c_str());
}

// The text content of a property element, for messages; empty when it does not read as text.
std::string contentText(const DataObjectPtr& element) {
    // setPropertyValue calls this while it is building an error message. An exception leaving here
    // would replace that message, and the component and property names in it would be lost.
    try {
        return textAt(element, "");
    } catch (const SDORuntimeException&) {
        return "";
    }
}

// Gives the component one property value. The data-object library refuses values that do not
// convert to the property's type; that ends the load as a configuration error naming the
// component, the property and the value, so clients see one of the runtime's exceptions.
void setPropertyValue(Component* component, const std::string& propertyName,
                      const DataObjectPtr& value) {
    try {
        component->setProperty(propertyName, value);
    } catch (const SDORuntimeException& e) {
        configurationError("Invalid property value: component " + component->getName() +
                           ", property " + propertyName + ", value \"" + contentText(value) +
                           "\": " + e.getMessageText());
    }
}

// What the helper's last load of the file reported, for a message: "" when nothing, else ": "
// and the problems, "<file>:<line>: " shortened to "line <line>: ".
std::string loadProblems(const XMLHelperPtr& helper, const std::string& fileName) {
    std::string problems;
    for (unsigned int i = 0; i < helper->getErrorCount(); ++i) {
        const char* reported = helper->getErrorMessage(i);
        if (reported == nullptr) {
            continue;
        }
        std::string problem = reported;
        const std::string located = fileName + ":";
        if (problem.compare(0, located.size(), located) == 0) {
            problem = "line " + problem.substr(located.size());
        }
        problems += (problems.empty() ? ": " : "; ") + problem;
    }
    return problems;
}

// The names of binding elements that the file's vocabulary did not know (the XML mapping
// skipped them as undeclared), as "<binding.x>, ...".
std::string skippedBindings(const std::vector<std::string>& fileProblems) {
    const std::string prefix = "Element <binding.";
    std::string names;
    for (const std::string& problem : fileProblems) {
        const std::string::size_type end = problem.find('>');
        if (problem.compare(0, prefix.size(), prefix) == 0 && end != std::string::npos) {
            const std::string::size_type open = problem.find('<');
            names += (names.empty() ? "" : ", ") + problem.substr(open, end + 1 - open);
        }
    }
    return names;
}

// The first binding element of a composite service or reference; `owner` names it in the error
// when it has none, together with binding elements of the file no installed extension declares.
DataObjectPtr firstBinding(const DataObjectPtr& element, const std::string& owner,
                           const std::vector<std::string>& fileProblems) {
    DataObjectList& bindings = element->getList("binding");
    if (bindings.size() == 0) {
        const std::string skipped = skippedBindings(fileProblems);
        configurationError("No binding for " + owner +
                           (skipped.empty() ? ""
                                            : ": no installed extension declares the binding " +
                                                  skipped + " of its file"));
    }
    return bindings.getDataObject(0);
}

[[noreturn]] void unsupportedBinding(const char* where, const std::string& key) {
    Logger::logArgs(0, "%s: Unsupported binding type: %s", where, key.c_str());
    configurationError("Binding type not supported: " + key +
                       ": no installed extension handles it");
}

} // namespace

ModelLoader::ModelLoader(Composite* system) : runtime(SCARuntime::getInstance()), system(system) {}

// The composites made during loading are held here as plain pointers and are not deleted, so the
// model outlives its loader.
ModelLoader::~ModelLoader() = default;

void ModelLoader::load(const std::string& systemRoot, const std::string& systemPath) {
    TraceScope trace("ModelLoader::load");
    Logger::logArgs(2, "system root: %s", systemRoot.c_str());
    Logger::logArgs(2, "system path: %s", systemPath.c_str());
    loadComposites(systemPath.empty() ? systemRoot : systemRoot + ";" + systemPath);
    if (compositeFilesFound == 0) {
        Logger::logArgs(0, "ModelLoader::load: No composite file found in the system root %s%s%s",
                        systemRoot.c_str(), systemPath.empty() ? "" : " or the system path ",
                        systemPath.c_str());
    }
    loadSystem(systemRoot);
    system->resolveWires();
}

void ModelLoader::loadComposites(const std::string& directories) {
    TraceScope trace("ModelLoader::loadComposites");
    forEachDirectory(directories, [this](const std::string& directory) {
        Logger::logArgs(2, "composite path directory: %s", directory.c_str());
        Files files(directory, "*.composite", true);
        compositeFilesFound += files.size();
        for (unsigned int i = 0; i < files.size(); ++i) {
            loadCompositeFile(files[i]);
        }
    });
    for (const auto& entry : compositeFiles) {
        mapCompositePass2(entry.first, entry.second);
    }
}

Composite* ModelLoader::loadCompositeFile(const File& entry) {
    TraceScope trace("ModelLoader::loadCompositeFile");
    Logger::logArgs(2, "composite filename: %s", entry.getFileName().c_str());
    const std::string fileName = fullName(entry);
    if (loadedFiles.find(fileName) != loadedFiles.end()) {
        return nullptr;
    }
    try {
        XMLDocumentPtr document = getXMLHelper()->loadFile(fileName);
        DataObjectPtr root = document ? document->getRootDataObject() : DataObjectPtr();
        if (!root) {
            Logger::logArgs(0, "ModelLoader::loadCompositeFile: Unable to load file: %s%s",
                            fileName.c_str(), loadProblems(getXMLHelper(), fileName).c_str());
            return nullptr;
        }
        fileProblems.clear();
        for (unsigned int i = 0; i < getXMLHelper()->getErrorCount(); ++i) {
            if (const char* problem = getXMLHelper()->getErrorMessage(i)) {
                fileProblems.push_back(problem);
            }
        }
        if (typeKey(root) != compositeKey) {
            Logger::logArgs(0, "ModelLoader::loadCompositeFile: Not a composite: %s",
                            fileName.c_str());
            return nullptr;
        }
        Composite* composite = mapCompositePass1(entry, root);
        if (composite != nullptr) {
            loadTypeMetadata(entry.getDirectory(), composite);
        }
        return composite;
    } catch (const SDORuntimeException& e) {
        Logger::logArgs(0, "ModelLoader::loadCompositeFile: Exception caught: %s",
                        e.getMessageText());
        return nullptr;
    }
}

Composite* ModelLoader::mapCompositePass1(const File& entry, DataObjectPtr root) {
    TraceScope trace("ModelLoader::mapCompositePass1");
    const std::string fileName = fullName(entry);
    if (!hasText(root, "name")) {
        Logger::logArgs(0, "ModelLoader::mapCompositePass1: Composite without name skipped: %s",
                        fileName.c_str());
        return nullptr;
    }
    const std::string name = textAt(root, "name");
    Logger::logArgs(2, "ModelLoader::mapCompositePass1: Loading composite: %s, root Dir: %s",
                    name.c_str(), entry.getDirectory().c_str());

    Composite* composite = new Composite(name, entry.getDirectory());
    system->adoptComposite(std::unique_ptr<Composite>(composite));
    compositeModels[name] = composite;
    compositeFiles[name] = root;
    loadedFiles[fileName] = composite;
    compositeFileNames[name] = fileName;

    DataObjectList& services = root->getList("service");
    for (unsigned int i = 0; i < services.size(); ++i) {
        addCompositeService(composite, services.getDataObject(i));
    }
    DataObjectList& references = root->getList("reference");
    for (unsigned int i = 0; i < references.size(); ++i) {
        addCompositeReference(composite, references.getDataObject(i));
    }
    DataObjectList& wires = root->getList("wire");
    for (unsigned int i = 0; i < wires.size(); ++i) {
        DataObjectPtr wire = wires.getDataObject(i);
        if (!hasText(wire, "source") || !hasText(wire, "target")) {
            Logger::logArgs(0,
                            "ModelLoader::mapCompositePass1: Wire without source or target "
                            "skipped in: %s",
                            fileName.c_str());
            continue;
        }
        composite->addWire(textAt(wire, "source"), textAt(wire, "target"));
    }
    return composite;
}

Composite* ModelLoader::mapCompositePass2(const std::string& name, DataObjectPtr root) {
    TraceScope trace("ModelLoader::mapCompositePass2");
    Logger::logArgs(2, "ModelLoader::mapCompositePass2: Loading composite: %s", name.c_str());
    // The entry exists because pass 1 fills compositeModels and compositeFiles together under the
    // same name.
    Composite* composite = compositeModels[name];
    DataObjectList& components = root->getList("component");
    for (unsigned int i = 0; i < components.size(); ++i) {
        addComponent(composite, components.getDataObject(i));
    }
    // Must come after the loop: it covers the wires recorded in pass 1 and those that addComponent
    // adds for component references, and both kinds name components created above.
    composite->resolveWires();
    return composite;
}

void ModelLoader::addComponent(Composite* composite, DataObjectPtr element) {
    TraceScope trace("ModelLoader::addComponent");
    const std::string& fileName = compositeFileNames[composite->getName()];
    if (!hasText(element, "name")) {
        Logger::logArgs(0, "ModelLoader::addComponent: Component without name skipped in: %s",
                        fileName.c_str());
        return;
    }
    const std::string name = textAt(element, "name");
    if (composite->findComponent(name) != nullptr) {
        configurationError("Duplicate component name: " + name + " in " + fileName);
    }
    ComponentType* componentType = findComponentType(composite, name, element);
    checkReferenceNames(componentType, element);

    Component* component = new Component(composite, name, componentType);
    composite->adoptComponent(component);
    composite->addComponent(component);
    setPropertyValues(component, element, fileName);
    addReferenceWires(composite, component, element, fileName);
}

ComponentType* ModelLoader::findComponentType(Composite* composite, const std::string& name,
                                              DataObjectPtr element) {
    DataObjectPtr implementation = element->getDataObject("implementation");
    if (!implementation) {
        configurationError("No implementation for component: " + name);
    }
    const std::string key = typeKey(implementation);
    if (key == scaImplementationKey) {
        const std::string implementationName = textAt(implementation, "name");
        const auto found = compositeModels.find(implementationName);
        if (found == compositeModels.end()) {
            configurationError("Composite not found: " + implementationName);
        }
        return found->second;
    }
    ImplementationExtension* extension = runtime->getImplementationExtension(key);
    if (extension == nullptr) {
        Logger::logArgs(0, "ModelLoader::addComponent: Unsupported implementation type: %s",
                        key.c_str());
        configurationError("Implementation type not supported: " + key);
    }
    ComponentType* componentType = nullptr;
    try {
        componentType = extension->getImplementation(composite, implementation);
    } catch (const SDORuntimeException& e) {
        configurationError("Invalid implementation for component: " + name + ": " +
                           e.getMessageText());
    }
    if (componentType == nullptr) {
        configurationError("Implementation type not supported: " + key);
    }
    // Taken again with its component, which adopts what the type file adds to it.
    composite->adoptComponentType(componentType);
    readComponentTypeFile(composite, componentType);
    return componentType;
}

void ModelLoader::readComponentTypeFile(Composite* composite, ComponentType* componentType) {
    const std::string typeFile = componentTypeFile(composite, componentType);
    std::string typeDirectory, typeFileName;
    Utils::rTokeniseString("/", typeFile, typeDirectory, typeFileName);
    Files typeFiles(typeDirectory, typeFileName, false);
    if (typeFiles.size() == 0) {
        // Legitimate for a component without services, references or properties.
        Logger::logArgs(2, "ModelLoader::addComponent: Component type file not found: %s",
                        typeFile.c_str());
        return;
    }
    try {
        XMLDocumentPtr document = getXMLHelper()->loadFile(typeFile);
        DataObjectPtr root = document ? document->getRootDataObject() : DataObjectPtr();
        if (!root) {
            Logger::logArgs(0, "ModelLoader::addComponent: Unable to load file: %s%s",
                            typeFile.c_str(), loadProblems(getXMLHelper(), typeFile).c_str());
            return;
        }
        addServiceTypes(composite, componentType, root);
        addReferenceTypes(composite, componentType, root);
        addPropertyTypes(componentType, root);
    } catch (const SDORuntimeException& e) {
        Logger::logArgs(0, "ModelLoader::addComponent (%s): Exception caught: %s",
                        typeFile.c_str(), e.getMessageText());
        configurationError(e.getMessageText());
    }
}

void ModelLoader::checkReferenceNames(ComponentType* componentType, DataObjectPtr element) {
    DataObjectList& references = element->getList("reference");
    for (unsigned int i = 0; i < references.size(); ++i) {
        DataObjectPtr reference = references.getDataObject(i);
        if (hasText(reference, "name") &&
            componentType->findReferenceType(textAt(reference, "name")) == nullptr) {
            configurationError("Undefined reference: " + textAt(reference, "name"));
        }
    }
}

void ModelLoader::setPropertyValues(Component* component, DataObjectPtr element,
                                    const std::string& fileName) {
    // Taken out of the list first: a data object given to a complex property moves into the
    // properties object, which shortens the element's list.
    DataObjectList& list = element->getList("property");
    std::vector<DataObjectPtr> properties;
    for (unsigned int i = 0; i < list.size(); ++i) {
        properties.push_back(list.getDataObject(i));
    }
    std::set<std::string> singleValuesSet;
    for (const DataObjectPtr& property : properties) {
        if (!hasText(property, "name")) {
            Logger::logArgs(0, "ModelLoader::addComponent: Property without name skipped in: %s",
                            fileName.c_str());
            continue;
        }
        const std::string name = textAt(property, "name");
        // A second value of a single-valued property would replace the first without a word.
        const commonj::sdo::Property* declared =
            component->getProperties()->findInstanceProperty(name);
        if (declared != nullptr && !declared->isMany() && !singleValuesSet.insert(name).second) {
            configurationError("Duplicate property value: component " + component->getName() +
                               ", property " + name + " takes one value");
        }
        // The value is the element's content: its text at the empty path, or its children.
        setPropertyValue(component, name, property);
    }
}

void ModelLoader::addReferenceWires(Composite* composite, Component* component,
                                    DataObjectPtr element, const std::string& fileName) {
    DataObjectList& references = element->getList("reference");
    for (unsigned int i = 0; i < references.size(); ++i) {
        DataObjectPtr reference = references.getDataObject(i);
        if (!hasText(reference, "name")) {
            Logger::logArgs(0, "ModelLoader::addComponent: Reference without name skipped in: %s",
                            fileName.c_str());
            continue;
        }
        const std::string referenceName = textAt(reference, "name");
        if (component->findReference(referenceName) == nullptr) {
            configurationError("Undefined reference: " + referenceName);
        }
        composite->addWire(component->getName() + "/" + referenceName,
                           textAt(reference, "value"));
    }
}

void ModelLoader::addServiceTypes(Composite* composite, ComponentType* componentType,
                                  DataObjectPtr root) {
    TraceScope trace("ModelLoader::addServiceTypes");
    DataObjectList& services = root->getList("service");
    for (unsigned int i = 0; i < services.size(); ++i) {
        DataObjectPtr service = services.getDataObject(i);
        if (!hasText(service, "name")) {
            Logger::logArgs(0, "ModelLoader::addServiceTypes: Service without name skipped in: %s",
                            componentTypeFile(composite, componentType).c_str());
            continue;
        }
        // Throws when the element has no interface but returns null for an interface type that is
        // not supported, so a service type can be added with a null interface.
        Interface* interface = getInterface(composite, service);
        componentType->addServiceType(
            new ServiceType(componentType, textAt(service, "name"), interface, nullptr));
    }
}

void ModelLoader::addReferenceTypes(Composite* composite, ComponentType* componentType,
                                    DataObjectPtr root) {
    TraceScope trace("ModelLoader::addReferenceTypes");
    DataObjectList& references = root->getList("reference");
    for (unsigned int i = 0; i < references.size(); ++i) {
        DataObjectPtr reference = references.getDataObject(i);
        if (!hasText(reference, "name")) {
            Logger::logArgs(0,
                            "ModelLoader::addReferenceTypes: Reference without name skipped in: %s",
                            componentTypeFile(composite, componentType).c_str());
            continue;
        }
        const ReferenceType::Multiplicity multiplicity =
            multiplicityOf(reference, "ModelLoader::addReferenceTypes", "reference",
                           componentTypeFile(composite, componentType));
        Interface* interface = getInterface(composite, reference);
        componentType->addReferenceType(new ReferenceType(componentType, textAt(reference, "name"),
                                                          interface, nullptr, multiplicity));
    }
}

void ModelLoader::addPropertyTypes(ComponentType* componentType, DataObjectPtr root) {
    TraceScope trace("ModelLoader::addPropertyTypes");
    DataObjectList& properties = root->getList("property");
    for (unsigned int i = 0; i < properties.size(); ++i) {
        DataObjectPtr property = properties.getDataObject(i);
        if (!hasText(property, "name")) {
            Logger::logArgs(
                0, "ModelLoader::addPropertyTypes: Property without name skipped in: %s",
                componentTypeFile(componentType->getComposite(), componentType).c_str());
            continue;
        }
        const bool many = hasText(property, "many") && property->getBoolean("many");
        // The default is the element's content, when it has any besides white space (an
        // element written over two lines has none).
        DataObjectPtr defaultValue = property;
        const bool hasDefault =
            textAt(property, "").find_first_not_of(" \t\r\n") != std::string::npos;
        componentType->addPropertyType(textAt(property, "name"), textAt(property, "type"), many,
                                       hasDefault ? &defaultValue : nullptr);
    }
}

Interface* ModelLoader::getInterface(Composite* composite, DataObjectPtr element) {
    TraceScope trace("ModelLoader::getInterface");
    DataObjectPtr interface = element->getDataObject("interface");
    // Callers for which an interface is optional must check for the element first, as
    // addCompositeService and addCompositeReference do.
    if (!interface) {
        configurationError("No interface for: " + textAt(element, "name"));
    }
    const std::string key = typeKey(interface);
    // WSDL interfaces are built in and tested first, so an interface extension registered under
    // the same key is not consulted.
    if (key == WSDLInterface::typeQName) {
        return new WSDLInterface(textAt(interface, "interface"), true, false);
    }
    if (InterfaceExtension* extension = runtime->getInterfaceExtension(key)) {
        return extension->getInterface(composite, interface);
    }
    // Logged without throwing, unlike unsupported implementations and bindings; callers must
    // accept the null that follows.
    Logger::logArgs(1, "ModelLoader::getInterface: Unsupported interface type: %s", key.c_str());
    return nullptr;
}

void ModelLoader::addCompositeService(Composite* composite, DataObjectPtr element) {
    TraceScope trace("ModelLoader::addCompositeService");
    if (!hasText(element, "name")) {
        Logger::logArgs(0, "ModelLoader::addCompositeService: Service without name skipped in: %s",
                        compositeFileNames[composite->getName()].c_str());
        return;
    }
    const std::string name = textAt(element, "name");
    Interface* interface =
        element->getDataObject("interface") ? getInterface(composite, element) : nullptr;
    CompositeService* service =
        new CompositeService(composite, name, interface, nullptr, false,
                             multiplicityOf(element, "ModelLoader::addCompositeService", "service",
                                            compositeFileNames[composite->getName()]));
    composite->adoptComponent(service);
    composite->addComponent(service);

    DataObjectList& targets = element->getList("reference");
    for (unsigned int i = 0; i < targets.size(); ++i) {
        const char* target = targets.getCString(i);
        composite->addWire(name, target != nullptr ? target : "");
    }

    DataObjectPtr binding = firstBinding(element, "compositeService: " + name, fileProblems);
    const std::string key = typeKey(binding);
    ReferenceBindingExtension* extension = runtime->getReferenceBindingExtension(key);
    if (extension == nullptr) {
        unsupportedBinding("ModelLoader::addCompositeService", key);
    }
    service->getReference()->setBinding(
        extension->getReferenceBinding(composite, service->getReference(), binding));
    composite->adoptComponent(service);
}

void ModelLoader::addCompositeReference(Composite* composite, DataObjectPtr element) {
    TraceScope trace("ModelLoader::addCompositeReference");
    if (!hasText(element, "name")) {
        Logger::logArgs(0,
                        "ModelLoader::addCompositeReference: Reference without name skipped in: %s",
                        compositeFileNames[composite->getName()].c_str());
        return;
    }
    const std::string name = textAt(element, "name");
    Interface* interface =
        element->getDataObject("interface") ? getInterface(composite, element) : nullptr;
    CompositeReference* reference =
        new CompositeReference(composite, name, interface, nullptr, false, ReferenceType::ONE_ONE);
    composite->adoptComponent(reference);
    composite->addComponent(reference);

    DataObjectPtr binding = firstBinding(element, "compositeReference: " + name, fileProblems);
    const std::string key = typeKey(binding);
    ServiceBindingExtension* extension = runtime->getServiceBindingExtension(key);
    if (extension == nullptr) {
        unsupportedBinding("ModelLoader::addCompositeReference", key);
    }
    reference->getService()->setBinding(
        extension->getServiceBinding(composite, reference->getService(), binding));
    composite->adoptComponent(reference);
}

void ModelLoader::loadTypeMetadata(const std::string& directory, Composite* composite) {
    TraceScope trace("ModelLoader::loadTypeMetadata");
    Files configFiles(directory, "Orvane.config", false);
    if (configFiles.size() > 0) {
        const std::string configFile = directory + "/" + configFiles[0].getFileName();
        XMLDocumentPtr document = getXMLHelper()->loadFile(configFile);
        DataObjectPtr root = document ? document->getRootDataObject() : DataObjectPtr();
        if (!root) {
            Logger::logArgs(0, "ModelLoader::loadTypeMetadata: Unable to load file: %s%s",
                            configFile.c_str(), loadProblems(getXMLHelper(), configFile).c_str());
            return;
        }
        Logger::logArgs(2,
                        "ModelLoader::loadTypeMetadata: Loading composite config for: %s, root "
                        "Dir: %s",
                        composite->getName().c_str(), directory.c_str());
        if (root->getDataObject("xsd")) {
            DataObjectList& files = root->getList("xsd/file");
            for (unsigned int i = 0; i < files.size(); ++i) {
                DataObjectPtr file = files.getDataObject(i);
                if (hasText(file, "name")) {
                    loadXMLSchema(composite, (directory + "/" + textAt(file, "name")).c_str());
                }
            }
        }
        if (root->getDataObject("wsdl")) {
            DataObjectList& files = root->getList("wsdl/file");
            for (unsigned int i = 0; i < files.size(); ++i) {
                DataObjectPtr file = files.getDataObject(i);
                if (hasText(file, "name")) {
                    const std::string wsdlFile = directory + "/" + textAt(file, "name");
                    loadXMLSchema(composite, wsdlFile.c_str());
                    loadWSDLDefinition(composite, wsdlFile.c_str());
                }
            }
        }
        return;
    }
    Files schemas(directory, "*.xsd", true);
    for (unsigned int i = 0; i < schemas.size(); ++i) {
        loadXMLSchema(composite, fullName(schemas[i]).c_str());
    }
    Files wsdls(directory, "*.wsdl", true);
    for (unsigned int i = 0; i < wsdls.size(); ++i) {
        const std::string wsdlFile = fullName(wsdls[i]);
        loadXMLSchema(composite, wsdlFile.c_str());
        loadWSDLDefinition(composite, wsdlFile.c_str());
    }
}

void ModelLoader::loadXMLSchema(Composite* composite, const char* fileName) {
    TraceScope trace("ModelLoader::loadXMLSchema");
    try {
        composite->getXSDHelper()->defineFile(fileName);
    } catch (const commonj::sdo::SDOTypeNotFoundException& e) {
        Logger::logArgs(0, "ModelLoader: Exception caught: %s", e.getMessageText());
        throw;
    } catch (const commonj::sdo::SDOXMLParserException& e) {
        Logger::logArgs(0, "ModelLoader::loadXMLSchema: Unable to load file: %s: %s", fileName,
                        e.getMessageText());
        throw;
    }
}

void ModelLoader::loadWSDLDefinition(Composite* composite, const char* fileName) {
    TraceScope trace("ModelLoader::loadWSDLDefinition");
    try {
        XMLDocumentPtr document = getXMLHelper()->loadFile(fileName);
        DataObjectPtr root = document ? document->getRootDataObject() : DataObjectPtr();
        if (!root) {
            Logger::logArgs(0, "ModelLoader: Unable to load or parse WSDL %s", fileName);
            return;
        }
        try {
            composite->addWSDLDefinition(root, fileName);
        } catch (const SystemConfigurationException& e) {
            Logger::logArgs(0, "ModelLoader: Unable to load or parse WSDL %s: %s", fileName,
                            e.getMessageText());
        }
    } catch (const commonj::sdo::SDOTypeNotFoundException& e) {
        Logger::logArgs(0, "ModelLoader: SDOTypeNotFoundException caught: %s", e.getMessageText());
        throw;
    } catch (const commonj::sdo::SDONullPointerException& e) {
        Logger::logArgs(0, "ModelLoader: SDONullPointerException caught: %s", e.getMessageText());
        throw;
    }
}

void ModelLoader::loadSystem(const std::string& directories) {
    TraceScope trace("ModelLoader::loadSystem");
    forEachDirectory(directories, [this](const std::string& directory) {
        Logger::logArgs(2, "system root directory: %s", directory.c_str());
        Files files(directory, "*.composite", false);
        for (unsigned int i = 0; i < files.size(); ++i) {
            const auto found = loadedFiles.find(fullName(files[i]));
            if (found != loadedFiles.end() && found->second != nullptr) {
                checkTopLevelNames(found->second, found->first);
                system->addInclude(found->second);
            }
        }
    });
}

XSDHelperPtr ModelLoader::getXSDHelper() {
    if (!xsdHelper) {
        // Created on first use and then shared, so the runtime's schemas are defined once per
        // loader.
        xsdHelper = HelperProvider::getXSDHelper();
        try {
            const std::string& installRoot = runtime->getInstallRoot();
            // The core schemas come before those of the extensions, so extension schemas can build
            // on types that are already defined.
            xsdHelper->defineFile(installRoot + "/xsd/sca.xsd");
            xsdHelper->defineFile(installRoot + "/xsd/orvane.xsd");
            defineWSDLTypes(xsdHelper);
            Files schemas(installRoot + "/extensions", "*.xsd", true);
            for (unsigned int i = 0; i < schemas.size(); ++i) {
                xsdHelper->defineFile(fullName(schemas[i]));
            }
        } catch (const commonj::sdo::SDOTypeNotFoundException& e) {
            Logger::logArgs(0, "ModelLoader: Exception caught: %s", e.getMessageText());
            throw;
        }
    }
    return xsdHelper;
}

XMLHelperPtr ModelLoader::getXMLHelper() {
    if (!xmlHelper) {
        // Shares the data factory of the schema helper, so documents are read with the types
        // defined there. With a separate factory the root of a composite file would not get the
        // type that loadCompositeFile compares against. The call also makes sure that the schemas
        // are defined before the first file is read.
        xmlHelper = HelperProvider::getXMLHelper(getXSDHelper()->getDataFactory());
    }
    return xmlHelper;
}

void ModelLoader::checkTopLevelNames(Composite* composite, const std::string& fileName) {
    for (const auto& entry : composite->getComponents()) {
        Component* earlier = system->findComponent(entry.first);
        // The same composite reached through two listed directories is no duplicate.
        if (earlier == nullptr || earlier == entry.second) {
            continue;
        }
        std::string earlierFile;
        for (const auto& loaded : loadedFiles) {
            if (loaded.second == earlier->getComposite()) {
                earlierFile = loaded.first;
            }
        }
        configurationError("Duplicate component name: " + entry.first + " in " + fileName +
                           (earlierFile.empty() ? "" : " and " + earlierFile));
    }
}

} // namespace model
} // namespace sca
} // namespace orvane
