// Composite: components, included composites, wires and the composite's own type space.
#ifndef ORVANE_SCA_MODEL_COMPOSITE_H
#define ORVANE_SCA_MODEL_COMPOSITE_H

#include "orvane/sca/model/ComponentType.h"

#include "commonj/sdo/RefCountingPointer.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvane {
namespace sca {
namespace model {

class Component;
class Service;
class WSDLDefinition;
class Wire;

// A composite is itself a component type, so that it can implement a component. The
// containers hold pointers that are not owned, except the wires, which addWire creates and
// the destructor deletes. The helpers are owned references. What the loader makes for the
// composite (components, their types, services, references, bindings and interfaces) the
// composite adopts, and deletes with itself.
class Composite : public ComponentType {
public:
    // The root is the directory in which the composite's files lie (empty for the system
    // composite).
    Composite(const std::string& name, const std::string& root);
    ~Composite() override;

    const std::string& getRoot() const { return root; }

    // Files the component under its name, replacing (not deleting) an earlier one;
    // null is ignored.
    void addComponent(Component* component);
    // The component filed under exactly that name, or null. Never adds an entry.
    Component* findComponent(const std::string& name);
    // "component/service" or "component": the component by exact name, then its service as
    // Component::findService chooses it (an empty service name selects the only service).
    // Null when either is missing.
    Service* findComponentService(const std::string& name);
    const std::map<std::string, Component*>& getComponents() const { return components; }

    // Appends the composite to the includes and copies its current components into this
    // composite's, replacing those of the same name. Null is ignored.
    void addInclude(Composite* composite);
    const std::vector<Composite*>& getIncludes() const { return includes; }

    // Records a wire; nothing is resolved until resolveWires.
    void addWire(const std::string& source, const std::string& target);
    const std::vector<Wire*>& getWires() const { return wires; }
    // Configures each wire's source reference binding with its target service binding, in
    // the order added. Missing ends and missing bindings are logged at level 0 and skipped;
    // exceptions of a binding's configure propagate. A second wire of a 0..1 or 1..1 reference
    // to another service throws SystemConfigurationException "Duplicate wire for reference:
    // C/r (one target allowed): T1 and T2" (a second wire to the same service is no error).
    void resolveWires();

    // The composite's schema helper, created on first call with a data factory of its own.
    // Each helper is made once, also when several threads ask first.
    commonj::sdo::XSDHelperPtr getXSDHelper();
    // An XML helper over the data factory of getXSDHelper(), created on first call.
    commonj::sdo::XMLHelperPtr getXMLHelper();
    // The data factory of getXSDHelper(): the same factory on every call.
    commonj::sdo::DataFactoryPtr getDataFactory();

    // Files a definition of the WSDL document (read from the file, when one is named) under
    // its target namespace, replacing (and deleting) an earlier one of that namespace. The
    // composite owns its definitions. Throws SystemConfigurationException for a document
    // without targetNamespace.
    void addWSDLDefinition(commonj::sdo::DataObjectPtr wsdlModel, const std::string& fileName = "");
    // The definition filed under exactly that namespace, or null. Never adds an entry.
    WSDLDefinition* findWSDLDefinition(const std::string& wsdlNamespace);

    // Takes over a composite of the application loaded into this (system) composite: it is
    // deleted with this one, after it, so that releasing the runtime frees the composites,
    // their helpers and types, wires and WSDL definitions. Null is ignored.
    void adoptComposite(std::unique_ptr<Composite> composite);

    // Takes over a component type made for this composite, with its service and reference
    // types, their bindings and interfaces, all deleted with this composite. A composite is
    // left alone (the system composite owns it). Each object is taken once, however often
    // it is offered; null is ignored.
    void adoptComponentType(ComponentType* componentType);
    // Takes over a component with what was made for it: its type (as adoptComponentType), its
    // services and references and their bindings. Each object is taken once; null is
    // ignored.
    void adoptComponent(Component* component);

private:
    template <class T>
    void adopt(T* object);

    std::string root;
    commonj::sdo::XSDHelperPtr xsdHelper;
    commonj::sdo::XMLHelperPtr xmlHelper;
    std::atomic<bool> xsdHelperMade{false};
    std::atomic<bool> xmlHelperMade{false};
    std::mutex helpersMutex;
    std::map<std::string, Component*> components;
    std::vector<Composite*> includes;
    std::vector<Wire*> wires;
    std::map<std::string, WSDLDefinition*> wsdlDefinitions;
    std::vector<std::unique_ptr<Composite>> adoptedComposites;
    // Deleted last taken first: a component's bindings before its services and itself, a
    // component before its type, a type before the interfaces it uses.
    std::vector<std::shared_ptr<void>> adoptedObjects;
    std::unordered_set<const void*> adoptedAddresses;
};

} // namespace model
} // namespace sca
} // namespace orvane

#endif
