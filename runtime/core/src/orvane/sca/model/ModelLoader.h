// ModelLoader: reads an application's files into the model under the system composite.
#ifndef ORVANE_SCA_MODEL_MODELLOADER_H
#define ORVANE_SCA_MODEL_MODELLOADER_H

#include "commonj/sdo/RefCountingPointer.h"

#include <map>
#include <string>
#include <vector>

namespace orvane {
namespace sca {

class File;
class SCARuntime;

namespace model {

class Component;
class ComponentType;
class Composite;
class Interface;

// Serves one load. Composites are read in two passes: pass 1 per file (composite services,
// composite references, wires, then the composite's schemas and WSDL files), pass 2 for all
// composites in name order (components, then wire resolution); the composites found directly
// in a system-root directory are then included in the system composite. The model objects
// created belong to the model; the loader's tables and helpers are released with it.
// SystemConfigurationException from the mapping ends the load; data-object library errors
// while a composite file is read are logged and that file left as far as it got.
class ModelLoader {
public:
    // The system composite is not owned.
    explicit ModelLoader(Composite* system);
    ModelLoader(const ModelLoader&) = delete;
    ModelLoader& operator=(const ModelLoader&) = delete;
    virtual ~ModelLoader();

    // Each is a list of directories separated by ";".
    void load(const std::string& systemRoot, const std::string& systemPath);

private:
    void loadComposites(const std::string& directories);
    Composite* loadCompositeFile(const File& entry);
    Composite* mapCompositePass1(const File& entry, commonj::sdo::DataObjectPtr root);
    Composite* mapCompositePass2(const std::string& name, commonj::sdo::DataObjectPtr root);

    // A component element: its component type, then the component with its property values
    // and reference wires.
    void addComponent(Composite* composite, commonj::sdo::DataObjectPtr element);
    // The composite that implements it, or the extension's type completed from its file.
    ComponentType* findComponentType(Composite* composite, const std::string& name,
                                     commonj::sdo::DataObjectPtr element);
    void readComponentTypeFile(Composite* composite, ComponentType* componentType);
    // Every named reference element names a reference of the type; checked before the
    // component is made, so that a failure leaves none behind.
    void checkReferenceNames(ComponentType* componentType, commonj::sdo::DataObjectPtr element);
    void setPropertyValues(Component* component, commonj::sdo::DataObjectPtr element,
                           const std::string& fileName);
    void addReferenceWires(Composite* composite, Component* component,
                           commonj::sdo::DataObjectPtr element, const std::string& fileName);
    void addServiceTypes(Composite* composite, ComponentType* componentType,
                         commonj::sdo::DataObjectPtr root);
    void addReferenceTypes(Composite* composite, ComponentType* componentType,
                           commonj::sdo::DataObjectPtr root);
    void addPropertyTypes(ComponentType* componentType, commonj::sdo::DataObjectPtr root);
    // Null for an interface type that nothing handles.
    Interface* getInterface(Composite* composite, commonj::sdo::DataObjectPtr element);

    void addCompositeService(Composite* composite, commonj::sdo::DataObjectPtr element);
    void addCompositeReference(Composite* composite, commonj::sdo::DataObjectPtr element);

    void loadTypeMetadata(const std::string& directory, Composite* composite);
    void loadXMLSchema(Composite* composite, const char* fileName);
    void loadWSDLDefinition(Composite* composite, const char* fileName);

    void loadSystem(const std::string& directories);
    // A component of the composite whose name another included composite already gave the
    // system is a configuration error.
    void checkTopLevelNames(Composite* composite, const std::string& fileName);

    commonj::sdo::XSDHelperPtr getXSDHelper();
    commonj::sdo::XMLHelperPtr getXMLHelper();

    SCARuntime* runtime;
    commonj::sdo::XMLHelperPtr xmlHelper;
    commonj::sdo::XSDHelperPtr xsdHelper;
    Composite* system;
    std::map<std::string, Composite*> compositeModels;
    std::map<std::string, commonj::sdo::DataObjectPtr> compositeFiles;
    std::map<std::string, Composite*> loadedFiles;
    // The file each composite of compositeModels was read from, for messages.
    std::map<std::string, std::string> compositeFileNames;
    // What the XML mapping reported while the composite file being mapped was read.
    std::vector<std::string> fileProblems;
    unsigned int compositeFilesFound = 0;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
