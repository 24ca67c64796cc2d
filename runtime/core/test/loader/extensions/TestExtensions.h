// TestExtensions: the extensions a test extension library registers, and their model objects.
#ifndef ORVANE_SCA_TEST_TESTEXTENSIONS_H
#define ORVANE_SCA_TEST_TESTEXTENSIONS_H

#include "orvane/sca/extension/ImplementationExtension.h"
#include "orvane/sca/extension/InterfaceExtension.h"
#include "orvane/sca/extension/ReferenceBindingExtension.h"
#include "orvane/sca/extension/ServiceBindingExtension.h"
#include "orvane/sca/model/ComponentType.h"
#include "orvane/sca/model/Interface.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/model/ServiceBinding.h"

#include <string>
#include <vector>

namespace orvane {
namespace sca {
namespace test {

// The type keys of the elements declared in the test extension's schema.
extern const std::string testImplementationKey;
extern const std::string testInterfaceKey;
extern const std::string testBindingKey;
extern const std::string unregisteredImplementationKey;
extern const std::string unregisteredBindingKey;

// Named after the element's "type" attribute; binds every service and reference.
class TestComponentType : public model::ComponentType {
public:
    using ComponentType::ComponentType;
    void initializeComponent(model::Component* component) override;
};

class TestInterface : public model::Interface {
public:
    explicit TestInterface(const std::string& name) : Interface(true, false), name(name) {}
    const std::string& getInterfaceType() const override { return testInterfaceKey; }
    const std::string name;
};

class TestServiceBinding : public model::ServiceBinding {
public:
    TestServiceBinding(model::Service* service, const std::string& uri)
        : ServiceBinding(service, uri) {}
    std::string getType() const override { return testBindingKey; }
    ServiceWrapper* getServiceWrapper() override { return nullptr; }
};

// Records every target it is configured with, in order.
class TestReferenceBinding : public model::ReferenceBinding {
public:
    TestReferenceBinding(model::Reference* reference, const std::string& uri)
        : ReferenceBinding(reference, uri) {}
    std::string getType() const override { return testBindingKey; }
    ServiceProxy* getServiceProxy() override { return nullptr; }
    void configure(model::ServiceBinding* target) override { configured.push_back(target); }
    std::vector<model::ServiceBinding*> configured;
};

// Registers one extension of each kind, named name; the objects live as long as the process.
void registerTestExtensions();
// Registers an interface extension for testInterfaceKey named "override".
void registerOverridingInterfaceExtension();

} // namespace test
} // namespace sca
} // namespace orvane

#endif
