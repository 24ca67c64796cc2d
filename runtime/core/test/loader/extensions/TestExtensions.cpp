// TestExtensions: the test extensions and their model objects.
#include "TestExtensions.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ScaNamespace.h"
#include "orvane/sca/model/Service.h"

#include "commonj/sdo/DataObject.h"

namespace orvane {
namespace sca {
namespace test {

using commonj::sdo::DataObjectPtr;

// Supplies one test extension for implementations, interfaces, reference bindings and service
// bindings, tied to schema elements by the type keys defined here. When asked, an extension reads
// attributes from its element and returns a newly created model object. The component type made
// this way later gives test bindings to the services and references of its component. The two
// register functions pass static extension objects to the current SCARuntime, and the overriding
// one uses the interface key a second time under another name.
const std::string testImplementationKey = std::string(model::scaNamespace) + "#TestImplementation";
const std::string testInterfaceKey = std::string(model::scaNamespace) + "#TestInterface";
const std::string testBindingKey = std::string(model::scaNamespace) + "#TestBinding";
// No extension in this code reports this key or the binding key below, so they stand for elements
// that nobody handles.
const std::string unregisteredImplementationKey =
    std::string(model::scaNamespace) + "#UnregisteredImplementation";
const std::string unregisteredBindingKey =
    std::string(model::scaNamespace) + "#UnregisteredBinding";

namespace {

// Reads an optional attribute. One that isn't set gives an empty string, so callers can't tell it
// from one set to empty text.
std::string attribute(const DataObjectPtr& element, const char* name) {
    return element->isSet(name) ? element->getCString(name) : "";
}

class TestImplementationExtension : public ImplementationExtension {
public:
    const std::string& getExtensionName() override { return name; }
    const std::string& getExtensionType() override { return testImplementationKey; }
    // No "type" attribute: no component type. The type "unreadable" reads an attribute the
    // element does not have, so the data-object library throws, as from a faulty extension.
    model::ComponentType* getImplementation(model::Composite* composite,
                                            DataObjectPtr implementation) override {
        const std::string type = attribute(implementation, "type");
        if (type == "unreadable") {
            // The value is dropped; the call is made only for the exception it raises, which
            // passes through to the caller.
            implementation->getCString("noSuchAttribute");
        }
        return type.empty() ? nullptr : new TestComponentType(composite, type);
    }

private:
    // The name is a member because getExtensionName returns a reference, which has to stay valid
    // after the call.
    const std::string name = "test";
};

// The name comes from the constructor so that two objects of this class can share a type key and
// still be told apart, as "test" and "override".
class TestInterfaceExtension : public InterfaceExtension {
public:
    explicit TestInterfaceExtension(const std::string& name) : name(name) {}
    const std::string& getExtensionName() override { return name; }
    const std::string& getExtensionType() override { return testInterfaceKey; }
    model::Interface* getInterface(model::Composite*, DataObjectPtr element) override {
        return new TestInterface(attribute(element, "name"));
    }

private:
    const std::string name;
};

class TestReferenceBindingExtension : public ReferenceBindingExtension {
public:
    const std::string& getExtensionName() override { return name; }
    const std::string& getExtensionType() override { return testBindingKey; }
    model::ReferenceBinding* getReferenceBinding(model::Composite*, model::Reference* reference,
                                                 DataObjectPtr binding) override {
        // An element without a uri gives a binding with an empty one, the same value that
        // initializeComponent uses for its bindings.
        return new TestReferenceBinding(reference, attribute(binding, "uri"));
    }

private:
    const std::string name = "test";
};

// Reports the same key as the reference binding extension. The two don't clash, as they are
// registered through different calls of the runtime.
class TestServiceBindingExtension : public ServiceBindingExtension {
public:
    const std::string& getExtensionName() override { return name; }
    const std::string& getExtensionType() override { return testBindingKey; }
    model::ServiceBinding* getServiceBinding(model::Composite*, model::Service* service,
                                             DataObjectPtr binding) override {
        return new TestServiceBinding(service, attribute(binding, "uri"));
    }

private:
    const std::string name = "test";
};

} // namespace

void TestComponentType::initializeComponent(model::Component* component) {
    // The base class goes first, because the loops below work on the services and references the
    // component holds after it.
    ComponentType::initializeComponent(component);
    for (const auto& entry : component->getServices()) {
        entry.second->setBinding(new TestServiceBinding(entry.second, ""));
    }
    for (const auto& entry : component->getReferences()) {
        entry.second->setBinding(new TestReferenceBinding(entry.second, ""));
    }
}

// The runtime receives plain pointers, so the extensions are function statics that outlive the
// call. They are created on the first call, and a later call registers the same objects again.
void registerTestExtensions() {
    static TestImplementationExtension implementation;
    static TestInterfaceExtension interface("test");
    static TestReferenceBindingExtension referenceBinding;
    static TestServiceBindingExtension serviceBinding;
    SCARuntime* runtime = SCARuntime::getInstance();
    runtime->registerImplementationExtension(&implementation);
    runtime->registerInterfaceExtension(&interface);
    runtime->registerReferenceBindingExtension(&referenceBinding);
    runtime->registerServiceBindingExtension(&serviceBinding);
}

void registerOverridingInterfaceExtension() {
    // A separate object from the static of the same name in registerTestExtensions. Which of the
    // two the runtime then uses depends on the order of registration.
    static TestInterfaceExtension interface("override");
    SCARuntime::getInstance()->registerInterfaceExtension(&interface);
}

} // namespace test
} // namespace sca
} // namespace orvane
